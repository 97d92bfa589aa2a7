#include "services/named_file_open.h"

namespace kel {

KlcvnmBlock KLCVNM;

}  // namespace kel
