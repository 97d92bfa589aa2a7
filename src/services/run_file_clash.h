// The lines that name a clash between files of the run: a file that cannot
// be opened because its name is one of the run's inputs, the name of one of
// its data files, or that of another file the run has open.
#pragma once

#include <string>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// While one exists, the file being opened is of this kind, as the clash
// lines name it ("Report file", "data file 'OUTDATA'"); the named-file
// opener explains a refusal that a clash makes with the clash line alone.
class ClashNaming {
 public:
  explicit ClashNaming(std::string_view kind);
  ~ClashNaming();
  ClashNaming(const ClashNaming&) = delete;
  ClashNaming& operator=(const ClashNaming&) = delete;
  // The kind of file being opened now; empty when none.
  static std::string_view kind();
  // For tests: no kind, as before the first one.
  static void reset();

 private:
  std::string outer_;
};

// When name is one of the run's input files, or the name of one of its data
// files: the line that says a file of that kind cannot be it (the data file
// by its logical name); true when one was written.
bool report_input_clash(std::string_view kind, std::string_view name, Chars err);

// When a file of the kind being opened (ClashNaming) cannot be opened on
// unit because its name is held by another file of the run: for a file
// opened to be written, an input or a data file's name
// (report_input_clash); a file the run has open on another unit (the log,
// Report, SIF or Stored-input file): the line that names the clash; true
// when one was written. Nothing while no kind is named.
bool report_run_file_clash(i4 unit, std::string_view name, bool writes, Chars err);

}  // namespace kel
