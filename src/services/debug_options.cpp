/*
 * Sets numbered debug switches either from the Command file's "debug options = ... ;" statement
 * (CMDBOP) or by a terminal dialogue (KLDBSL). CMDBOP finds the statement with CMGNCK and takes
 * its words one by one with CMGNWC up to ";". It converts each word with KLCTIP and sets switch
 * option-1. A second CMGNCK search then refuses a repeated statement. KLDBSL clears the switches,
 * asks for a count and a list, and sets the valid numbers. It skips invalid numbers only in
 * recovery mode. Both routines cap options at the smaller of limit and the size of the switch
 * span.
 */
#include "services/debug_options.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "services/command_error.h"
#include "services/command_statements.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/integer_answers.h"
#include "services/message_formatter.h"
#include "services/run_state.h"

namespace kel {

void CMDBOP(i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<i4> cmst, std::span<const i4> cmen, i4 numcm,
            i4 limit, std::span<bool> switches, Chars err) {
  // Capping to the span keeps switches[option-1] inside the array even when limit is larger.
  const i4 top = std::min<i4>(limit, static_cast<i4>(switches.size()));
  i4 stno = 0;
  // A stno of 0 means no statement was found, and then nothing is set.
  CMGNCK("debug options =", stno, mmcmch, cmch, mmcm, cmst, cmen, numcm, err);
  if (err.is_error()) return void(PERET("CMDBOP"));

  // A statement error is shown at the statement's second character.
  auto refuse = [&](std::string_view tmpl, i4 value, std::string_view text) {
    // The statement start is taken with abs because cmst entries may carry a sign.
    CMSEP("sm", mmcm, stno, cmst, cmen, mmcmch, std::abs(cmst[static_cast<std::size_t>(stno - 1)]) + 1, cmch, err);
    if (!err.is_error()) KLTO1(tmpl, " ", value, err);
    if (err.is_error()) return void(PERET("CMDBOP"));
    err = text;
    PERETM("CMDBOP", err);
  };

  if (stno != 0) {
    i4 count = 0;
    i4 pos = 1;
    // k is 3 for the first word only and 0 for every later word.
    i4 k = 3;
    while (true) {
      Text<512> word;
      i4 next = 0;
      CMGNWC(word, stno, pos, next, k, mmcmch, cmch, mmcm, cmst, cmen, err);
      if (err.is_error()) return void(PERET("CMDBOP"));
      pos = next;
      k = 0;
      // An empty list is an error; otherwise the number of options set is echoed.
      if (word == ";") {
        if (count == 0) return refuse(R"( \%\% No debug options listed.)", 0, "E-No debug options listed");
        KLTO1("(%i debug options set.)", " ", count, err);
        if (err.is_error()) return void(PERET("CMDBOP"));
        break;
      }
      bool isnum = false;
      i4 option = 0;
      KLCTIP(word.view(), isnum, option, err);
      if (err.is_error()) return void(PERET("CMDBOP"));
      // All digits but no 4-byte integer: too large, never taken for another option.
      const std::string_view digits = trimmed(word.view());
      // KLCTIP gives isnum false for a digit string too big for a 4-byte integer, so such a word
      // is reported as too large rather than as not a number.
      const bool all_digits = std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
      if (!isnum && all_digits) return refuse(R"( \%\% Debug options cannot exceed %i.)", limit, "E-debug option too large");
      // Words that are not numbers, and the number zero, are both refused here.
      if (!isnum || option == 0)
        return refuse(R"( \%\% Positive integer debug options expected but not found.)", 0,
                      "E-integer debug options expected");
      // Limit 20 with 30 switches gives top 20, so option 25 is refused.
      if (option > top) return refuse(R"( \%\% Debug options cannot exceed %i.)", limit, "E-debug option too large");
      switches[static_cast<std::size_t>(option - 1)] = true;
      ++count;
    }
  }

  // A second search finds any repeated statement. Only stno 0 lets the call succeed.
  CMGNCK("debug options =", stno, mmcmch, cmch, mmcm, cmst, cmen, numcm, err);
  if (err.is_error()) return void(PERET("CMDBOP"));
  if (stno == 0) return;
  KLTO1(R"(\n \%\% Only one "debug options = ... ;" statement is %s)", "allowed in a Command file.", 0, err);
  if (err.is_error()) return void(PERET("CMDBOP"));
  err = "E-Two 'DEBUG OPTIONS =' statements";
  PERETM("CMDBOP", err);
}

void KLDBSL(i4 limit, std::span<bool> switches, Chars err) {
  const i4 top = std::min<i4>(limit, static_cast<i4>(switches.size()));
  KLTO(R"(\n Setting DEBUG options)", err);
  if (err.is_error()) return void(PERET("KLDBSL"));
  // Only switches 1 to top are cleared; any others keep their values.
  for (i4 k = 1; k <= top; ++k) switches[static_cast<std::size_t>(k - 1)] = false;

  KLTO(R"(\n Enter the total number of DEBUG options:)", err);
  if (err.is_error()) return void(PERET("KLDBSL"));
  i4 count = 0;
  // The count is limited to 0 to top, and never more than 100, so the list fits numbers.
  KLBET(0, std::min<i4>(std::max<i4>(top, 0), 100), count, err);
  if (err.is_error()) return void(PERET("KLDBSL"));

  KLTO(R"(\n Enter the list of DEBUG numbers:)", err);
  if (err.is_error()) return void(PERET("KLDBSL"));
  std::array<i4, 100> numbers{};
  // Reads count numbers into the first slots of the 100-slot array.
  KLINIA(100, numbers, 1, count, 1, err);
  if (err.is_error()) return void(PERET("KLDBSL"));

  for (i4 i = 0; i < count; ++i) {
    const i4 option = numbers[static_cast<std::size_t>(i)];
    // A valid number sets its switch. Any other number is reported, and outside recovery mode it
    // ends the read, while switches already set stay set.
    if (option >= 1 && option <= top) {
      switches[static_cast<std::size_t>(option - 1)] = true;
      continue;
    }
    KLTO2(" DEBUG option number %i is %s", R"(\x)", "invalid and has been ignored.", " ", option, 0, err);
    if (err.is_error()) return void(PERET("KLDBSL"));
    bool recovery = false;
    KLREC(recovery, err);
    if (err.is_error()) return void(PERET("KLDBSL"));
    if (!recovery) {
      err = "E-Unexpected input in non-recovery mode";
      PERETM("KLDBSL", err);
      return;
    }
  }
}

}  // namespace kel
