#include "services/stop.h"

#include "platform/system.h"

namespace kel {

[[noreturn]] void KLSTOP(Chars err) {
  rt::exit_process(err.is_error() ? 1 : 0);
}

}  // namespace kel
