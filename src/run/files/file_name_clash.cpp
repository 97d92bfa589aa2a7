/*
 * Helpers that compare file names and word the messages when two files would share a name. Names
 * match when, after trimming, they are equal character by character, ignoring case unless the case
 * switch is nonzero, or when the platform reports the same file. Each report function writes its
 * message and then sets err, returning true only in that case.
 */
#include "run/files/file_name_clash.h"

#include <string>

#include "platform/files.h"
#include "services/install_params.h"
#include "services/message_formatter.h"

namespace kel {

i4 case_switch(Chars err) {
  i4 value = 0;
  KLBNF1("case-sensitive file names", value, err);
  return value;
}

bool same_file_name(std::string_view a, std::string_view b, i4 case_sw) {
  a = trimmed(a);
  b = trimmed(b);
  // Blank names never match, so unnamed versions cannot clash. Names whose text differs are still
  // passed to rt::same_file.
  if (a.empty() || b.empty()) return false;
  if (a.size() == b.size()) {
    bool equal = true;
    for (std::size_t k = 0; k < a.size() && equal; ++k)
      equal = case_sw == 0 ? to_lower(a[k]) == to_lower(b[k]) : a[k] == b[k];
    if (equal) return true;
  }
  return rt::same_file(a, b);
}

bool report_name_conflict(std::string_view later, std::string_view earlier, Chars err) {
  KLTO2(R"(\n \%\% The same name has been given for files with)", R"(\n  logical names '%t' and '%t'.)", later,
        earlier, 0, 0, err);
  if (!err.is_error())
    KLTO1(R"( You must change one of these since one is for\n%s)",
          "  an existing file and the other for a new file.", 0, err);
  if (err.is_error()) return false;
  err = "E-File name conflict";
  return true;
}

std::string_view version_kind(i4 row, i4 slot, i4 numfl, std::string_view fltyp) {
  // Rows above numfl are the extra files: slots 1 and 2 give one kind and later slots
  // "intermediate extra". For a logical file, row 2 in slot 1 with type "new" gives "output".
  if (row > numfl) return slot <= 2 ? "updated terminal or formula initial" : "intermediate extra";
  if (slot == 1) return text_eq(fltyp, "new") ? "output" : "original";
  return slot == 2 ? "updated" : "intermediate";
}

bool report_display_clash(std::string_view kind, bool logical, std::string_view lname, std::string_view display,
                          Chars err) {
  if (logical) {
    KLTOG("t", 0, R"(\n \%\% The name of the %t file with logical name '%t')", "\\x", "\\x", kind, lname, " ", 0, 0,
          0.0f, 0.0f, err);
  } else {
    KLTO1(R"(\n \%\% The name of the %t file)", kind, 0, err);
  }
  if (!err.is_error())
    KLTO2(R"(  must be different from the name \b'%t')", R"(\b of the Display file.)", display, " ", 0, 0, err);
  if (!err.is_error()) KLTO(" You must change one of these names and rerun this.", err);
  if (err.is_error()) return false;
  err = "E-Display file is same as for another file";
  return true;
}

}  // namespace kel
