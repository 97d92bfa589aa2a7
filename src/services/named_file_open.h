// Opening a file whose complete name is known, by status ("old", "new",
// "wro", "nwk") and type ("header", "formatted", "unformatted", "print");
// both words are compared with case ignored at their exact length.
//
// OPSFPN converts an old unformatted file in the other record form first
// when the run-control switches allow, opens the file, echoes the open,
// reads the Creation Information of an old file and rewinds a Header Array
// file. A failed open is explained to the user and comes back as opened
// false with the error text unchanged. An old file whose Creation
// Information cannot be read stays open (a Header Array file rewound) but
// comes back as opened false with "W-Problem reading Creation Information".
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The last open that passed the argument checks: whether the file actually
// opened is a converted copy ("y"/"n"), its name, and the name asked for.
struct KlcvnmBlock {
  Text<1> converted;
  Text<512> convnm;
  Text<512> convor;
  void reset() {
    converted = "";
    convnm = "";
    convor = "";
  }
};
extern KlcvnmBlock KLCVNM;

void OPSFPN(i4 lunit, std::string_view name, std::string_view status, std::string_view type, i4 recl, i4& acrec,
            bool& opened, Chars err);

}  // namespace kel
