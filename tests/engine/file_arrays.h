// The arrays of a Header Array file read from its bytes, independently of
// the readers under test: header, data type, long name and records.
#pragma once

#include <string>
#include <vector>

namespace kel::test {

struct FileArray {
  std::string header, type, lname;  // lname without trailing blanks
  std::vector<std::string> records;  // the description record and those after it
  // The strings of a "1C" array, each at the array's string length.
  std::vector<std::string> strings() const;
};

std::vector<FileArray> arrays_of(const std::string& bytes);
// The arrays of the file at path.
std::vector<FileArray> arrays_in(const std::string& path);

}  // namespace kel::test
