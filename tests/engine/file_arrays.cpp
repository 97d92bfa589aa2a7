/*
 * Splits a Header Array file's bytes into arrays without using the readers under test. A non-blank
 * 4-byte record opens an array, and the first record of at least 80 bytes after it gives the
 * array's type and long name. strings() then reads the fixed-length strings out of a "1C" array's
 * records.
 */
#include "file_arrays.h"

#include "header_array/ha_fixture.h"

namespace kel::test {

std::vector<std::string> FileArray::strings() const {
  std::vector<std::string> out;
  if (type != "1C" || records.empty()) return out;
  // The string length is the integer at byte 88 of the description record. The integer at byte 12
  // of each record after it counts that record's strings, which start at byte 16.
  const auto length = static_cast<std::size_t>(int_at(records[0], 88));
  for (std::size_t r = 1; r < records.size() && length > 0; ++r) {
    const std::string& rec = records[r];
    const auto here = static_cast<std::size_t>(int_at(rec, 12));
    for (std::size_t k = 0; k < here && 16 + (k + 1) * length <= rec.size(); ++k)
      out.push_back(rec.substr(16 + k * length, length));
  }
  return out;
}

std::vector<FileArray> arrays_of(const std::string& bytes) {
  std::vector<FileArray> out;
  for (const std::string& r : records_of(bytes)) {
    // Records that come before any header are dropped.
    if (r.size() == 4 && r != "    ") {
      out.push_back({r, "", "", {}});
    } else if (!out.empty()) {
      if (out.back().records.empty() && r.size() >= 80) {
        out.back().type = r.substr(4, 2);
        const std::string lname = r.substr(10, 70);
        out.back().lname = lname.substr(0, lname.find_last_not_of(' ') + 1);
      }
      out.back().records.push_back(r);
    }
  }
  return out;
}

std::vector<FileArray> arrays_in(const std::string& path) { return arrays_of(read_file(path)); }

}  // namespace kel::test
