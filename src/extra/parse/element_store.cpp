/*
 * Fetches the element name at store position p: from scratch-file record p when elun is nonzero,
 * otherwise from stel once p has been checked against the store's bounds.
 */
#include "extra/parse/element_store.h"

#include <algorithm>

#include "services/checks.h"
#include "services/direct_access.h"

namespace kel {

void element_at(i4 elun, i4 mmstel, CharArrayRef stel, i4 p, Chars name, Chars err) {
  if (elun != 0) return QBGTRC(elun, p, name, err);
  TSTLEI(1, p, "E 7 310", err);
  if (!err.is_error()) TSTLEI(p, std::min(mmstel, static_cast<i4>(stel.count())), "E 7 320", err);
  if (!err.is_error()) name = stel.get(static_cast<std::size_t>(p));
}

}  // namespace kel
