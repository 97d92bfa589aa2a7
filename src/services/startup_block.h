// KLBAS1: what the start-up learns from the command line and the system.
#pragma once

#include "platform/fixed_text.h"

namespace kel {

struct Klbas1Block {
  Text<512> log_name;       // after "-log", "-lon" or "-los" (with "%sti", "#cmf" ... applied)
  Text<512> sti_name;       // after "-sti"
  Text<512> cmf_name;       // after "-cmf"
  i4 sti_given = 0;         // 0/1: "-sti" was on the command line
  i4 log_given = 0;         // 0/1: "-log"
  i4 lon_given = 0;         // 0/1: "-lon" or "-los"
  i4 cmf_given = 0;         // 0/1: "-cmf"
  Text<512> exe_path;       // full path of the running program, blank when not found
  Text<512> cur_dir;        // current directory at start, blank when not found
  i4 exe_path_found = 0;    // 0/1
  i4 cur_dir_found = 0;     // 0/1
  void reset();
};
extern Klbas1Block KLBAS1;

}  // namespace kel
