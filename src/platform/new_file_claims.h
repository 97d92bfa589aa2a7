// Names claimed for new files of the run (its temporary and scratch files).
//
// Runs at once in one folder choose such names from the same short list. A
// name is the run's only once the run has made the file of that name itself,
// exclusively (it fails when any file holds the name, one made at the same
// moment by another process included), so no run takes or deletes another's
// file. The claim keeps the file open until a writing open of the name
// (files.h: open) takes it as the unit's file, as it is: the file the run
// made is the file it uses, whatever happens at the name in between. A
// claimed file is the run's own (made by the run) and is noted for removal
// should a signal end the run (interrupts.h).
#pragma once

#include <string_view>

#include "platform/files.h"

namespace kel::rt {

// Makes the file of that name and claims it: kOk; kFileExists when the name
// holds any file (a link or a folder too); else the system's status, with
// nothing made. An open fault armed for the name or for any unit fails it.
// A file that cannot be noted for the signal handler is not kept
// (kNoInterruptNote): the next writing open of the name fails with that
// status, as the open of a file the run could not make.
i4 claim_new_file(std::string_view name);
// Whether the name (trimmed) is claimed and no open has taken it yet.
bool is_claimed(std::string_view name);
// Lets go of every claim that no open took: each file, made and never used,
// is deleted while its name is still that file; refused claims are
// forgotten. Done when the process ends (close_all), and by the reset of the
// process's state for tests.
void drop_claims();

namespace detail {

// For a writing open of path: the descriptor of its claim, which leaves the
// claims (the caller owns it now); -1 when the name is not claimed.
int take_claim(const std::string& path);
// For a writing open of path: the status it fails with when the claim of
// the name was refused (forgotten then), else kOk.
i4 claim_refusal(const std::string& path);

}  // namespace detail
}  // namespace kel::rt
