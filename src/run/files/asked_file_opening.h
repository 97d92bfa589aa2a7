// Opening a file whose full name is asked at the terminal, with the dialogue
// of the file openers (the name with its suffix, no default), and with a look
// at the name typed before the file is opened, so that a new file is never
// created over a file the run must keep.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// What the dialogue opens: the unit, the status and type of the opening, the
// record length asked (0 none), whether the run stops when the file cannot
// be opened, and the opener the dialogue stands for in the error trace
// ("OPFILE"; empty when it is OPSFL itself).
struct AskedFile {
  i4 unit = 0;
  std::string_view status;
  std::string_view type;
  i4 recl = 0;
  bool essential = false;
  std::string_view opener;
};

// Looks at a name typed, before its file is opened. False refuses it: the
// run stops with err set and the trace of the refusing routine written. It
// may change the status of the opening.
using TypedNameCheck = std::function<bool(std::string_view name, std::string& status, Chars err)>;

enum class AskedOpening {
  Done,     // opened, or the user chose to try no other name (opened false)
  Refused,  // the check refused the name; err and the trace are written
  Failed,   // the dialogue failed; err set and the opener's trace written
};

// Asks for the name into name (512 characters) until a file opens: a name
// beginning with a blank is refused; a file that does not open ends the run
// when it is essential or outside recovery mode, else the user is asked
// whether to try another name.
AskedOpening ask_and_open(const AskedFile& f, const TypedNameCheck& check, Chars name, i4& acrec, bool& opened,
                          Chars err);

}  // namespace kel
