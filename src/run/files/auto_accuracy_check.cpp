/*
 * Checks the run settings against automatic accuracy, writing a message and refusing through the
 * step trace at the first conflict found.
 */
#include "run/files/auto_accuracy_check.h"

#include "run/step_trace.h"
#include "services/message_formatter.h"

namespace kel {

void QGCAA(bool nwt, bool cwk, bool arg3, bool ewk, bool memopt, bool /*usoebc*/, bool /*termsw*/, bool DOUD,
           std::string_view ssl, std::string_view sup, Chars err) {
  StepTrace t("QGCAA", err);
  // Each refusal writes the message with its text filled in, then hands the error text to the step
  // trace.
  const auto refuse = [&](std::string_view tmpl, std::string_view text, std::string_view err_text) {
    KLTO1(tmpl, text, 0, err);
    t.refuse(err_text);
  };
  if (nwt) {
    refuse(R"(\n \%\% Automatic accuracy cannot be used with %s)", "Newton's method.",
           "E-Aut acc and Newton incompatible");
  } else if (cwk || arg3 || ewk || memopt) {
    refuse(R"(\n \%\% Automatic accuracy cannot be used with \n%s)", " low memory options LMC,ECS,SCS,UCS.",
           "E-Aut acc and low memory options incompatible");
  } else if (!DOUD) {
    refuse(R"(\n \%\% Automatic accuracy cannot be used when %s)", "not doing final updates.",
           "E-Aut acc and NUD incompatible");
  } else if (!text_eq(ssl.substr(0, 1), "n") || !text_eq(sup.substr(0, 1), "n")) {
    refuse(R"(\n \%\% Automatic accuracy cannot be used when %s)", "SUP or SSL are selected.",
           "E-Aut acc and SUP,SSL incompatible");
  }
}

}  // namespace kel
