// Formatted writes to units: one line per record. Kept apart from the
// internal writes so that those link without the unit layer.
#include <limits>

#include "platform/format.h"
#include "platform/format_write.h"
#include "platform/records.h"

namespace kel::rt {

namespace {

class UnitSink : public detail::RecordSink {
 public:
  explicit UnitSink(i4 unit) : unit_(unit) {}
  std::size_t limit() const override { return std::numeric_limits<std::size_t>::max(); }
  i4 put(std::string_view record) override { return write_line(unit_, record); }
  bool more() const override { return true; }

 private:
  i4 unit_;
};

}  // namespace

i4 write_formatted(i4 unit, std::string_view format, std::span<const FmtItem> items) {
  UnitSink sink(unit);
  return detail::format_write(sink, format, items);
}

}  // namespace kel::rt
