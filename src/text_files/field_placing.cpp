/*
 * Places the text, of the length QBSLL gives, in a blank field at a start column chosen by POSCH,
 * or cuts it to WIDTH - 2 characters followed by "..", so "ABCDEFG" in five columns becomes
 * "ABC..".
 */
#include "text_files/field_placing.h"

#include "services/conversions.h"
#include "services/error_trace.h"

namespace kel {

void KLPTCS(std::string_view posch, std::string_view ptext, Chars field, Chars err) {
  i4 ltxt = 0;
  QBSLL(ptext, ltxt, err);
  const auto width = static_cast<i4>(field.size());
  const auto fail = [&](std::string_view text) {
    err = text;
    KLPGER(0, err);
    PERETM("KLPTCS", err);
  };
  if (width < 3) return fail("E-WIDTH too small");
  const auto len = static_cast<std::size_t>(ltxt);
  // The cut comes before POSCH is looked at.
  if (ltxt > width) {
    field.assign(ptext.substr(0, static_cast<std::size_t>(width - 2)));
    field.at(static_cast<std::size_t>(width) - 1) = '.';
    field.at(static_cast<std::size_t>(width)) = '.';
    return;
  }
  const std::string_view text = ptext.substr(0, std::min(len, ptext.size()));
  i4 first = 1;
  if (text_eq(posch, "l")) {
    first = 1;
  } else if (text_eq(posch, "c")) {
    // Width 10 and text length 3 give column 4: three blanks to the left, four to the right.
    first = (width - ltxt) / 2 + 1;
  } else if (text_eq(posch, "r")) {
    first = width - ltxt + 1;
  } else {
    return fail("E-Unexpected POSCH");
  }
  field.fill();
  field.sub(static_cast<std::size_t>(first), static_cast<std::size_t>(width)).assign(text);
}

}  // namespace kel
