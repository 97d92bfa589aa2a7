/*
 * Keeps one shared set of outlets, returns it by reference, resets it to the connected routines,
 * and reports an unconnected outlet with the internal-error notice and then the caller's trace.
 */
#include "engine/statements/statement_outlets.h"

#include <string>

#include "services/error_trace.h"

namespace kel {

namespace {

StatementOutlets current;

}  // namespace

StatementOutlets& statement_outlets() { return current; }

void reset_statement_outlets() { current = StatementOutlets(); }

void outlet_not_available(std::string_view routine, std::string_view caller, Chars err) {
  std::string text = "E-";
  text.append(routine);
  text.append(" not available");
  // Assigning to a Chars copies the characters into the caller's error text, so the message stays
  // after the local string is gone.
  err = std::string_view(text);
  KLPGER(0, err);
  PERETM(caller, err);
}

}  // namespace kel
