// The scratch tables of a statement (lookups of names, marks) are standard
// containers; an allocation that fails while one is built ends the routine
// with the system's report of insufficient memory instead of ending the process.
#pragma once

#include <new>
#include <stdexcept>
#include <string_view>

#include "platform/fixed_text.h"
#include "platform/status.h"
#include "services/error_trace.h"

namespace kel {

template <class Work>
void with_memory_report(std::string_view name, Chars err, Work&& work) {
  try {
    work();
  } catch (const std::bad_alloc&) {
    KLAERR(rt::kNoMemory, err);
    PERET(name);
  } catch (const std::length_error&) {
    KLAERR(rt::kNoMemory, err);
    PERET(name);
  }
}

}  // namespace kel
