// The command line: "-sti" or "-cmf" with a file name, optionally "-log",
// "-lon" or "-los" with the log file's name.
#pragma once

#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// The process's command line rebuilt word by word, each word after one
// blank; a group of words with a blank in it is put between double quotes.
void KLCML(Chars cmdline, Chars err);

// Parses the command line into the given KLBAS1 fields (reset on entry) and
// sets run-control switch 8 from "-los".
void KLPCML(std::string_view pname, i4& logg, i4& lon, Chars logname, i4& stig, Chars stiname, i4& cmfg,
            Chars cmfname, Chars err);

// Whether the command line asks for the log only ("-los" where a key
// stands), read without a message, before KLPCML has read it.
bool log_only_asked();

}  // namespace kel
