#include "run/main/main_state.h"

namespace kel {

MainState MAINST;

}  // namespace kel
