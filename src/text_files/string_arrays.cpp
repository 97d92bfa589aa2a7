#include "text_files/string_arrays.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "services/checks.h"
#include "services/error_trace.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// A sum of two counts as a 4-byte integer, held at the largest one where it
// would wrap (the check it feeds then fails, as it must).
i4 clamped(std::int64_t v) {
  return static_cast<i4>(std::clamp<std::int64_t>(v, std::numeric_limits<i4>::min(), std::numeric_limits<i4>::max()));
}

}  // namespace

void TXWCAR(i4 unit, CharArrayRef strings, i4 nent, i4 first, i4 n, i4 l, bool headfl, std::string_view header,
            std::string_view lname, Chars err) {
  // The caller's count of entries never exceeds what its array holds.
  const i4 held = std::min<i4>(nent, clamped(static_cast<std::int64_t>(strings.count())));
  const struct {
    i4 a, b;
    std::string_view code;
  } checks[] = {{1, l, "E 1 110"},
                {l, clamped(static_cast<std::int64_t>(strings.len())), "E 1 120"},
                {l, kLongestString, "E 1 130"},
                {1, first, "E 1 140"},
                {0, n, "E 1 150"},
                {clamped(static_cast<std::int64_t>(first) + n - 1), held, "E 1 160"}};
  for (const auto& c : checks) {
    TSTLEI(c.a, c.b, c.code, err);
    if (err.is_error()) return PERET("TXWCAR");
  }
  if (headfl) {
    KLTOG("u", unit, R"( %i strings length %i header "%s"  longname)", R"(\x)", R"(\x)", header, " ", " ", n, l, 0.0f,
          0.0f, err);
    if (!err.is_error())
      KLTOG("u", unit, R"(  "%t" ;)", R"(\x)", R"(\x)", lname, " ", " ", 0, 0, 0.0f, 0.0f, err);
  } else {
    KLTOG("u", unit, " %i strings length %i ;", R"(\x)", R"(\x)", " ", " ", " ", n, l, 0.0f, 0.0f, err);
  }
  if (err.is_error()) return PERET("TXWCAR");
  const auto len = static_cast<std::size_t>(l);
  for (i4 i = first; i < first + n; ++i) {
    KLTOG("u", unit, "%s", R"(\x)", R"(\x)", strings.get(static_cast<std::size_t>(i)).substr(0, len), " ", " ", 0, 0,
          0.0f, 0.0f, err);
    if (err.is_error()) return PERET("TXWCAR");
  }
}

}  // namespace kel
