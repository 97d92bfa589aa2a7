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

void report_not_regular(std::string_view name, i4 status, Chars err) {
  if (status != rt::kNotRegular) return;
  KLTO1(R"( \%\% '%t' is not a regular file.)", trimmed(name), 0, err);
}

}  // namespace kel
