// Reading back the Header Array files a test or a run wrote: the headers in
// their order, integer and character arrays, and real arrays with their
// labelling.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/fixed_text.h"

namespace kel::test {

// The headers of a Header Array file in their order on the file.
std::vector<std::string> headers_of(const std::string& path);

// The values of the real array at header on a Header Array file, whose
// sizes are given (first index first); empty when it cannot be read.
std::vector<float> real_array(const std::string& path, std::string_view header, std::vector<int> sizes);

// A "2I" or "1C" array as it stands on the file (found false when it is not there).
struct ArrayOnFile {
  bool found = false;
  std::string type;  // "2I" or "1C"
  i4 dim1 = 0, dim2 = 0;
  std::string lname;  // without trailing blanks
  std::vector<i4> ints;
  std::vector<std::string> strings;  // each without trailing blanks
};
ArrayOnFile array_on_file(const std::string& path, std::string_view header);

// A real array with the set information it carries.
struct LabelledArray {
  bool found = false;
  std::string type;  // "RE" or "RL"
  std::vector<i4> sizes;  // 7
  std::string lname, coefficient;
  i4 arguments = 0;
  std::vector<std::string> sets;                   // per argument
  std::vector<std::vector<std::string>> elements;  // per argument, its set's names when stored
  std::vector<float> values;
};
LabelledArray labelled_array(const std::string& path, std::string_view header);

}  // namespace kel::test
