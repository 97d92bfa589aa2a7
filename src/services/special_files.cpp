#include "services/special_files.h"

#include "platform/status.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

rt::Through& through_now() {
  static rt::Through kinds = rt::Through::None;
  return kinds;
}

}  // namespace

WriteThrough::WriteThrough(rt::Through kinds) : outer_(through_now()) { through_now() = kinds; }

WriteThrough::~WriteThrough() { through_now() = outer_; }

rt::Through WriteThrough::kinds() { return through_now(); }

OldVersion old_version(std::string_view name) {
  switch (rt::file_kind(name)) {
    case rt::FileKind::None:
      return OldVersion::None;
    case rt::FileKind::Regular:
      return OldVersion::Delete;
    case rt::FileKind::Link:
      return OldVersion::RemoveLink;
    default:
      return OldVersion::Stays;
  }
}

void report_not_regular(std::string_view name, i4 status, Chars err) {
  if (status != rt::kNotRegular) return;
  KLTO1(R"( \%\% '%t' is not a regular file.)", trimmed(name), 0, err);
}

}  // namespace kel
