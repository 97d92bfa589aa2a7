// What the naming of the logical data files keeps between its stages (the
// originals and new files, the updated versions, the intermediate versions),
// and the steps they share.
#pragma once

#include <array>
#include <string_view>

#include "platform/fixed_text.h"
#include "run/files/data_files.h"

namespace kel::data_files {

struct DataFileNaming {
  const QgoadfArgs& a;
  i4 case_sw = 0;                 // "case-sensitive file names"
  bool usecmf = false;            // a Command file is in use
  bool recovery = false;          // recovery mode
  Text<512> cmroot;               // the Command file's name less ".cmf"
  bool rooted = false;            // cmroot is valid
  std::array<Text<20>, 7> udsuf;  // suffixes of "ud3" to "ud9"
  std::array<i4, 7> udlen{};
  Text<75> dash;                  // a blank and 74 hyphens
  bool report = false;            // a Report file is written
  i4 runit = 0;                   // its unit

  explicit DataFileNaming(const QgoadfArgs& args) : a(args) {}

  // AFN(i, slot) and AFS(i, slot).
  Chars afn(i4 i, i4 slot) const;
  Chars afs(i4 i, i4 slot) const;
  // Columns of row i; a row above NUMFL has a blank logical name.
  std::string_view lname(i4 i) const;
  std::string_view type(i4 i) const { return a.fltyp.get(static_cast<std::size_t>(i)); }
  char form(i4 i) const { return a.flfm.get(static_cast<std::size_t>(i))[0]; }
  bool updated(i4 i) const { return a.fludst.get(static_cast<std::size_t>(i))[0] == 'y'; }
  bool used(i4 i) const { return a.flsm[static_cast<std::size_t>(i - 1)]; }
};

inline constexpr std::string_view kQgoadf = "QGOADF";

// The callee's failure: the trace line, true.
bool passed_up(Chars err);
// err := text with the trace; false, so that callers can return it.
bool fail(std::string_view text, Chars err);
// As fail, after the internal-error notice.
bool fail_internal(std::string_view text, Chars err);

// Word k+1 of stored statement stno into word; pos: where the word starts
// among the store's characters (for CMSEP).
bool statement_word(const DataFileNaming& d, i4 stno, i4 k, Chars word, i4& pos, Chars err);
// CMSEP for a semantic error at pos of statement stno.
bool semantic_error(const DataFileNaming& d, i4 stno, i4 pos, Chars err);
// The row among 1..NUMFL whose logical name is word k+1 of statement stno;
// "E-Unknown logical file name" when there is none.
bool statement_file(const DataFileNaming& d, i4 stno, i4 k, i4& row, i4& pos, Chars err);
// Replaces "<cmf>" in a name given by a statement by the Command-file root.
bool replace_cmf(const DataFileNaming& d, Chars name, Chars err);

// NIOUF + 1 and the two Report-file lines of a file open on unit: kind is
// "input ", "output" or "updated", form the row's form letter.
bool report_file(const DataFileNaming& d, char form, std::string_view kind, std::string_view lname, i4 unit,
                 Chars err);

// Refuses name for version slot of row i (the formula row: i 0) when it is
// the name of an original, a file some "old" row reads, with the messages of
// a name conflict.
bool refuse_original_name(const DataFileNaming& d, i4 i, std::string_view name, Chars err);

// Two versions of different logical files (rows j before i) given one name
// (shown as name): the messages of such a conflict, with what ("Names for
// %s" or "Names excluding suffix for %s") and the pieces that show the name.
// In recovery mode at the terminal again is set and the row is asked again;
// otherwise the run stops with failure.
bool names_must_differ(const DataFileNaming& d, std::string_view what, std::string_view piece1,
                       std::string_view piece2, std::string_view name, i4 j, i4 i, std::string_view failure,
                       bool& again, Chars err);

// The final updated versions (slot 2) and the intermediate versions (slots
// 3 to 9).
bool name_updated_versions(DataFileNaming& d, Chars err);
bool name_intermediate_versions(DataFileNaming& d, Chars err);

}  // namespace kel::data_files
