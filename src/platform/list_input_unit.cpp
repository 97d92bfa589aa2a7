// Free-form reads from units, a line at a time. Kept apart from the reads
// from texts so that those link without the unit layer.
#include <string>

#include "platform/list_input.h"
#include "platform/list_scan.h"
#include "platform/records.h"

namespace kel::rt {

namespace {

class UnitSource : public detail::LineSource {
 public:
  explicit UnitSource(i4 unit) : unit_(unit) {}
  i4 next_line(std::string_view& line) override {
    thread_local std::string buf;  // keeps its capacity from read to read
    const i4 st = read_line(unit_, buf);
    line = buf;
    return st;
  }

 private:
  i4 unit_;
};

}  // namespace

i4 list_read(i4 unit, std::span<float> values) {
  UnitSource source(unit);
  return detail::list_scan(source, values, values.size(), 1);
}

i4 list_read(i4 unit, std::span<i4> values) {
  UnitSource source(unit);
  return detail::list_scan(source, values, values.size(), 1);
}

i4 list_read(i4 unit, std::span<float> values, std::size_t n, std::size_t stride) {
  UnitSource source(unit);
  return detail::list_scan(source, values, n, stride);
}

i4 list_read(i4 unit, std::span<i4> values, std::size_t n, std::size_t stride) {
  UnitSource source(unit);
  return detail::list_scan(source, values, n, stride);
}

}  // namespace kel::rt
