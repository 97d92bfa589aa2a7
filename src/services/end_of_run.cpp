/*
 * Keeps end-of-run registers in KLRUN's character and integer slots. These hold the
 * duplicate-header policy and whether duplicates occurred, plus two requests to delete a file: one
 * for a good end and one for a failed end. KLDPHS sets, records, queries and finally reports
 * duplicates, and remembers the first file on which they were met. KLDFRO sets or queries a delete
 * request. File names live in this file's statics, which reset_end_of_run clears.
 */
#include "services/end_of_run.h"

#include <string>

#include "platform/files.h"
#include "services/error_trace.h"
#include "services/line_output.h"
#include "services/run_state.h"

namespace kel {

namespace {

// Positions in KLRUN.rcon of the policy character and the occurred character.
constexpr int kPolicyPos = 16;
constexpr int kOccurredPos = 18;

// The first file on which duplicate headers were met (blank until then).
Text<512> first_duplicate_file;

// Delete-file requests: "o" when the run ends well, "e" when it fails.
struct DeleteRequest {
  int pos;
  int word;
  Text<512> name;
};
// Each request pairs an rcon flag position with a runi word that holds its unit.
DeleteRequest request_ok{20, 6, {}};
DeleteRequest request_error{22, 7, {}};

bool is_policy(char c) { return c == 'd' || c == 'k' || c == 'w' || c == 'i'; }

// An internal error of KLDPHS or KLDFRO, reported unless err already holds one.
void internal_error(std::string_view name, std::string_view text, Chars err) {
  // An error already in err wins, and nothing is overwritten or printed.
  if (err.is_error()) return;
  err = text;
  KLPGER(0, err);
  PERETM(name, err);
}

void end_message() {
  KLTOWE("t", 0, "x", " ");
  KLTOWE("t", 0, "x", "%%WARNING. There have been duplicate headers on at least one file.");
  if (len_trim(first_duplicate_file.view()) > 0) {
    KLTOWE("t", 0, "x", "First such file is");
    KLTOWE("t", 0, "x", first_duplicate_file.view());
  }
  KLTOWE("t", 0, "x", "See the LOG file (if is one) for details.");
  KLTOWE("t", 0, "x", " ");
}

}  // namespace

void KLDPHS(std::string_view action, Chars policy, Chars occurred, i4 unit, Chars err) {
  char& pol = KLRUN.rcon(kPolicyPos);
  char& occ = KLRUN.rcon(kOccurredPos);
  if (text_eq(action, "s")) {
    const char p = policy.first();
    // An unknown policy falls back to 'd'; for example, 'x' stores 'd' and reports an internal
    // error.
    pol = is_policy(p) ? p : 'd';
    first_duplicate_file = "";
    if (!is_policy(p)) internal_error("KLDPHS", "E-Unexpected DUPFAT value to set", err);
    const char o = occurred.first();
    if (o == 'y' || o == 'n') {
      occ = o;
    } else if (o != ' ') {
      occ = 'n';
      internal_error("KLDPHS", "E-Unexpected DUPOCC value to set", err);
    }
  } else if (text_eq(action, "o")) {
    occ = occurred.first();
    // Only the first file is remembered; later occurrences leave the name alone.
    if (len_trim(first_duplicate_file.view()) == 0) {
      std::string name;
      if (rt::unit_name(unit, name) && len_trim(name) > 0) first_duplicate_file = name;
    }
    policy = std::string_view(&pol, 1);
    // Policies d and k turn a duplicate into an error. Policies w and i let it pass and leave it
    // for the end message.
    if ((pol == 'd' || pol == 'k') && !err.is_error()) {
      err = "E-Duplicate headers";
      PERETM("KLDPHS", err);
    }
  } else if (text_eq(action, "?")) {
    // Resets an unexpected register to its default and reports it.
    if (!is_policy(pol)) {
      pol = 'd';
      internal_error("KLDPHS", "E-Unexpected value in KLRCON(16:16)", err);
    }
    if (occ != 'y' && occ != 'n') {
      occ = 'n';
      internal_error("KLDPHS", "E-Unexpected value in KLRCON(18:18)", err);
    }
    policy = std::string_view(&pol, 1);
    occurred = std::string_view(&occ, 1);
  } else if (text_eq(action, "m")) {
    // The message is shown only when duplicates occurred under policy w or i.
    if (occ != 'y' || (pol != 'w' && pol != 'i')) return;
    end_message();
    i4 one = 1;
    KLWRN("in", one);
    // The warning text is set only when err is empty.
    if (len_trim(err.view()) == 0) err = "W-Have been duplicate headers";
  } else {
    internal_error("KLDPHS", "E-Unexpected ACTION=" + std::string(action), err);
  }
}

void KLDFRO(std::string_view action, bool& on, i4& unit, Chars name, Chars err) {
  DeleteRequest* r = nullptr;
  bool set = false;
  if (text_eq(action, "so") || text_eq(action, "?o")) r = &request_ok;
  if (text_eq(action, "se") || text_eq(action, "?e")) r = &request_error;
  if (r == nullptr) {
    internal_error("KLDFRO", "E-Unexpected ACTION " + std::string(action), err);
    return;
  }
  // An action starting with "s" sets the request; one starting with "?" queries it.
  set = action.size() > 0 && action[0] == 's';
  char& flag = KLRUN.rcon(r->pos);
  i4& word = KLRUN.runi(r->word);
  if (set) {
    flag = on ? 'y' : 'n';
    // -1000 marks "no unit" while the request is off.
    word = on ? unit : -1000;
    r->name = on ? name.view() : std::string_view();
    return;
  }
  // A query returns a blank name when the request is off.
  on = flag == 'y';
  name = on ? r->name.view() : std::string_view();
  unit = word;
}

void reset_end_of_run() {
  first_duplicate_file = "";
  request_ok.name = "";
  request_error.name = "";
}

}  // namespace kel
