/*
 * Reads the "amount of data" information from a text file, line by line with comments cut, until
 * the word ";" ends it. TXHMDF resets every output and hands them to one Parse, whose flags record
 * which keyword still waits for its value and which parts were given; sizes must come before type,
 * order, header or longname. Defaults for type and order are filled in at the ";". A fault prints
 * help and the offending line and marks the information not well formed, and outside recovery mode
 * it also becomes an internal error.
 */
#include "text_files/how_much_data.h"

#include <algorithm>
#include <string>

#include "platform/records.h"
#include "platform/status.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/line_cleaning.h"
#include "services/line_words.h"
#include "services/message_formatter.h"
#include "services/run_state.h"
#include "text_files/coefficient_arguments.h"

namespace kel {

namespace {

constexpr std::string_view kName = "TXHMDF";
// Width of the line shown in messages.
constexpr std::size_t kReadWidth = 512;
// Longest word or bracketed text quoted in a message.
constexpr std::size_t kQuoted = 100;

// Only the first character of a type matters, so "real" and "r" are the same type.
bool is_type(std::string_view t) { return !t.empty() && (t[0] == 'r' || t[0] == 'i' || t[0] == 'c'); }

// Any letter other than r or i is named character.
std::string_view type_name(char t) {
  if (t == 'r') return "real";
  return t == 'i' ? "integer" : "character";
}

// Compares without regard to the case of the word; the key must already be lower case.
bool keyword(std::string_view word, std::string_view key) {
  if (word.size() != key.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (to_lower(word[i]) != key[i]) return false;
  return true;
}

// The whole line as read, and the line in hand (its comment cut), which
// stays for the messages when the next read meets the end of the file.
std::string g_raw;
std::string g_line;

// One parse of the information. Each step answers whether the parse goes on
// (Next), has ended well (Done), has met a fault of the input (Bad, already
// told) or has failed (Error, err set and traced).
enum class Step { Next, Done, Bad, Error };

class Parse {
 public:
  // The bools and NSIZES are references, so the parse sets TXHMDF's outputs directly.
  struct Out {
    std::span<i4> sizes;
    i4& nsizes;
    bool chktyp;
    Chars type, order;
    bool &nothing, &wellfm, &hdfnd;
    Chars header;
    bool& lnfnd;
    Chars lname;
    bool chkcof;
    bool& cffnd;
    i4 setcap, nsets;
    CharArrayRef setnam;
    Chars coefnm;
    std::span<i4> argknd;
    CharArrayRef argnam;
    Chars err;
  };
  explicit Parse(const Out& o) : o_(o) {}

  void run(i4 unit) {
    for (;;) {
      const i4 status = rt::read_line(unit, g_raw);
      if (status != rt::kOk) {
        // A file ending before any word is not a fault: NOTHING stays true and the outputs keep
        // their reset values. Once a word has been read, the end of the file means the ";" is
        // missing.
        if (status == rt::kEndOfFile && !any_word_) return;
        KLTO1(status == rt::kEndOfFile ? R"(\n  End of file reached unexpectedly while reading %s)"
                                       : R"(\n  There was an error reading %s)",
              "data from a text file.", 0, o_.err);
        if (traced()) return;
        return error_end();
      }
      i4 noncom = 0;
      KLISEX(Chars(g_raw), noncom, o_.err);
      if (traced()) return;
      // KLISEX gives how many leading characters are not comment; the kept part is cut at its last
      // non-blank.
      const std::size_t used = len_trim(std::string_view(g_raw).substr(0, static_cast<std::size_t>(noncom)));
      g_line.assign(g_raw, 0, used);
      // line_ views g_line, so it is set again after each assign, which may move the text.
      line_ = g_line;
      // Too long a line is a fault of the input, shown up to its first 512 characters.
      if (used > static_cast<std::size_t>(kTextLineMax)) {
        KLTO1(R"(\n %s)", shown_line(), 0, o_.err);
        if (!o_.err.is_error())
          KLTO2(R"(\n \%\% Unable to read the file since the \n%s)", R"(\n  Please modify the file to break this line %s)",
                " above line from the file has more than 500 characters.", "into shorter lines.", 0, 0, o_.err);
        if (traced()) return;
        return error_end();
      }
      if (used == 0) continue;
      switch (words()) {
        case Step::Next:
          continue;
        case Step::Done:
        case Step::Error:
          return;
        case Step::Bad:
          return error_end();
      }
    }
  }

 private:
  // True when err is already set, after adding this routine to the trace.
  bool traced() {
    if (!o_.err.is_error()) return false;
    PERET(kName);
    return true;
  }
  Step error() {
    PERET(kName);
    return Step::Error;
  }
  std::string_view shown_line() const { return line_.substr(0, std::min(line_.size(), kReadWidth)); }

  // The words of the line in hand; Next when the line has no more.
  Step words() {
    i4 pos = 1;
    for (;;) {
      // Separators follow the state: after "coefficient" the name stops at "(", after the name ")"
      // is split off too, and elsewhere "," and ";" stand alone.
      const std::string_view seps = coef_pending_ ? "(;" : coef_named_ ? "();" : ";,";
      i4 found = 0, start = 0, end = 0;
      KLGNW2(line_, pos, true, seps, found, start, end, o_.err);
      if (o_.err.is_error()) return error();
      // No more words: the information goes on on the next line.
      if (found == 0) return Step::Next;
      any_word_ = true;
      o_.nothing = false;
      const std::string_view word =
          line_.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(end - start + 1));
      pos = end + 1;
      // Commas only separate and are skipped.
      if (word == ",") continue;
      Step s = Step::Next;
      // A waiting keyword takes the next word first, so "header" followed by "row_order" is read
      // as a missing quote, not as an order.
      if (header_pending_ || lname_pending_) {
        s = quoted(word, start, pos);
      } else if (strings_ && !length_read_) {
        s = string_length(word);
      } else if (coef_pending_ && word != ";") {
        o_.coefnm = word;
        coef_pending_ = false;
        coef_named_ = true;
        o_.cffnd = true;
      } else {
        s = keyword_word(word, start, pos);
      }
      if (s != Step::Next) return s;
    }
  }

  Step quoted(std::string_view word, i4 start, i4& pos) {
    if (word[0] != '"') return fault(R"(was expecting ")");
    // start is 1-based, so as a 0-based index it points at the first character inside the quotes;
    // the text is read from the line itself, so it may hold blanks and separators.
    const std::size_t open = static_cast<std::size_t>(start);  // just behind the opening quote
    const std::size_t close = line_.find('"', open);
    if (close == std::string_view::npos) return fault(R"(was expecting closing ")");
    if (close == open) return fault(R"(did not expect two adjacent ")");
    const std::string_view text = line_.substr(open, close - open);
    if (header_pending_) {
      if (text.size() > 4) return fault("found header name with more than 4 characters");
      o_.header = text;
      o_.hdfnd = true;
      header_pending_ = false;
    } else {
      if (text.size() > 70) return fault("found a long name with more than 70 characters");
      o_.lname = text;
      o_.lnfnd = true;
      lname_pending_ = false;
    }
    // Resumes just behind the closing quote: for header "ABCD" with its opening quote at position
    // 8, close is 12 (position 13) and reading goes on at 14.
    pos = static_cast<i4>(close) + 2;
    return Step::Next;
  }

  Step string_length(std::string_view word) {
    if (!length_seen_) {
      // After "strings" the words must be "length" and then an integer.
      if (!keyword(word, "length")) return fault("expecting 'length'");
      length_seen_ = true;
      return Step::Next;
    }
    bool isnum = false;
    i4 value = 0;
    KLCTIP(word, isnum, value, o_.err);
    if (!isnum) return fault("expecting integer to indicate length of each string");
    // The string count stays the first size and the string length becomes the second: "10 strings
    // length 12" gives sizes 10 and 12.
    o_.sizes[1] = value;
    o_.nsizes = 2;
    length_read_ = true;
    return Step::Next;
  }

  // A type given: set, or compared with the expected one.
  Step take_type(char t) {
    // found_ keeps the type seen for the later checks on sizes.
    type_given_ = true;
    found_ = t;
    if (!o_.chktyp) {
      o_.type = std::string_view(&t, 1);
      return Step::Next;
    }
    bool same = false;
    // KLCDT prints the mismatch itself, so a different type ends the parse as a fault without the
    // syntax help.
    KLCDT(o_.type, std::string_view(&t, 1), same, o_.err);
    if (o_.err.is_error()) return error();
    return same ? Step::Next : Step::Bad;
  }

  Step keyword_word(std::string_view word, i4 start, i4& pos) {
    if (word == ";") return end_of_information();
    if (keyword(word, "strings") || keyword(word, "string")) {
      // The character case needs exactly one size, the number of strings, given before this word.
      if (type_given_) return fault("Type already specified in character case");
      if (const Step s = take_type('c'); s != Step::Next) return s;
      strings_ = true;
      if (o_.nsizes == 0) return fault("no sizes were specified");
      if (o_.nsizes > 1) return fault("more than one size was given before the word 'strings'");
      return Step::Next;
    }
    bool isnum = false;
    i4 value = 0;
    KLCTIP(word, isnum, value, o_.err);
    if (isnum) {
      // Sizes must come before any type, order, header or longname.
      if (type_given_ || order_given_ || o_.hdfnd || o_.lnfnd)
        return fault("found an integer after one of order, type etc was specified");
      if (o_.nsizes >= 7) return fault("found more than 7 sizes");
      // At most seven sizes are stored, so SIZES needs room for seven.
      o_.sizes[static_cast<std::size_t>(o_.nsizes++)] = value;
      return Step::Next;
    }
    if (keyword(word, "real") || keyword(word, "integer")) {
      if (type_given_) return fault("type was specified twice");
      // Of the two keywords only "real" has four letters.
      return take_type(word.size() == 4 ? 'r' : 'i');
    }
    const bool col = keyword(word, "col_order"), row = keyword(word, "row_order"), sso = keyword(word, "spreadsheet");
    if (col || row || sso) {
      if (order_given_) return fault("order found specified twice");
      order_given_ = true;
      o_.order = col ? "col" : row ? "row" : "sso";
      return Step::Next;
    }
    if (keyword(word, "header")) return header_pending_ = true, Step::Next;
    if (keyword(word, "longname")) return lname_pending_ = true, Step::Next;
    if (keyword(word, "coefficient")) return coef_pending_ = true, Step::Next;
    // Once the coefficient is named, "(" starts its argument list and any other word that is no
    // keyword is passed over.
    if (coef_named_) return word == "(" ? arguments(start, pos) : Step::Next;
    std::string message = "encoutered unexpected word '";
    message.append(word.substr(0, kQuoted));
    message.push_back('\'');
    return fault(message);
  }

  Step end_of_information() {
    if (!type_given_) {
      // With no type given, real is assumed and goes through the same setting or check, so an
      // expected integer type with none given is a mismatch.
      if (const Step s = take_type('r'); s != Step::Next) return s;
      type_given_ = false;
    }
    if (!order_given_) o_.order = "row";
    if (o_.nsizes == 0) return fault("no sizes were specified");
    if (found_ == 'r' && o_.nsizes > 7) return fault("too many sizes were specified");
    // Integer data takes at most two sizes.
    if (found_ == 'i' && o_.nsizes > 2) return fault("more than 2 sizes were specified for integer data");
    // "coefficient" was seen with no name before ";".
    if (coef_pending_) return fault("no coefficient name was specified");
    return Step::Done;
  }

  // The bracketed arguments behind a coefficient's name, from the "(" at start.
  Step arguments(i4 start, i4& pos) {
    // start is 1-based at "(", so as a 0-based index it is just behind it; the list shown and
    // parsed includes both brackets, as in "(COM,REG)".
    const std::size_t open = static_cast<std::size_t>(start);  // just behind "("
    const std::size_t close = line_.find(')', open);
    if (close == std::string_view::npos) return told(" Expecting closing )");
    if (close == open) return told(" Did not expect adjacent brackets ()");
    const std::string_view list = line_.substr(open - 1, close - open + 2);
    KLTO2(R"(\n Coefficient = %t %t.)", R"(\x)", o_.coefnm, list.substr(0, kQuoted), 0, 0, o_.err);
    if (o_.err.is_error()) return error();
    pos = static_cast<i4>(close) + 2;
    if (!o_.chkcof) return Step::Next;
    // Without sets the coefficient is marked not found and the parse goes on once the message is
    // shown.
    if (o_.nsets <= 0) {
      o_.cffnd = false;
      return told(" No sets defined for coefficients.") == Step::Error ? Step::Error : Step::Next;
    }
    i4 nargs = 0, at = 0;
    bool synok = true, namok = true, compl_ = false;
    // The list goes to CLAS with the caller's sets and a limit of 7; its three flags tell faults
    // of syntax, of set names and of the closing bracket apart.
    CLAS("w", list, o_.setcap, o_.nsets, o_.setnam, true, 7, nargs, o_.argknd, o_.argnam, synok, namok, compl_, at,
         true, o_.err);
    if (o_.err.is_error()) return error();
    if (!synok) return told(" Error in syntax for coefficient information");
    if (!namok) return told(" Error in set names for coefficient information");
    if (!compl_) return told(" Error in finding closing bracket");
    return Step::Next;
  }

  // A message of the coefficient part: told without the syntax help.
  Step told(std::string_view message) {
    KLTO(message, o_.err);
    return o_.err.is_error() ? error() : Step::Bad;
  }

  // A fault of the syntax: the help, ending with the fault's message.
  Step fault(std::string_view message) {
    // Help is chosen by type: the expected one when checking, else the one seen, else blank, which
    // shows both the numeric and the character help.
    const char t = o_.chktyp ? o_.type.first() : type_given_ ? found_ : ' ';
    Chars err = o_.err;
    if (t != 'c') {
      KLTOG("t", 0, " For real or integer data, the expected format is",
            R"(\n   <sizes>  <type>  <order>  <header>  <longname> ; \n %s)", R"(\x)",
            " where <sizes> is a list of 1 to 7 positive integers,", " ", " ", 0, 0, 0.0f, 0.0f, err);
      if (!err.is_error())
        KLTOG("t", 0, "        <type> is either 'real' or 'integer', and", R"(\n        <order> is either 'row_order', %s)",
              R"(\x)", "'col_order' or 'spreadsheet'.", " ", " ", 0, 0, 0.0f, 0.0f, err);
    }
    if (!err.is_error() && t != 'r' && t != 'i') {
      KLTOG("t", 0, " For character string data, the expected format is",
            R"(\n   <n1>  strings length <n2>  <header> <longname> ; \n %s %s)", R"(\x)",
            "      where <n1> and <n2> are positive integers specifying", "respectively", " ", 0, 0, 0.0f, 0.0f, err);
      if (!err.is_error()) KLTO("     the number of strings and the length of each string.", err);
    }
    if (!err.is_error()) KLTO("  <header> and <longname> are optional.", err);
    if (!err.is_error()) KLTO1(R"(\n They take the form HEADER "...." and %s.)", R"(LONGNAME "....." respectively)", 0, err);
    if (!err.is_error()) KLTO(" In all cases a semicolon ';' is required at the end.", err);
    if (!err.is_error()) KLTO(" Detailed syntax and examples are in KLD-4, Chapter 6.", err);
    if (!err.is_error())
      KLTOG("t", 0, R"(\n  When reading "amount of data" information from a )", R"(text file,\n  %t.)", R"(\x)", message,
            " ", " ", 0, 0, 0.0f, 0.0f, err);
    // Bad leads to error_end, which shows the line; Error means a message could not be written.
    return err.is_error() ? error() : Step::Bad;
  }

  // The end of a parse that met a fault.
  void error_end() {
    KLTO1(R"(Line: %t \n)", shown_line(), 0, o_.err);
    if (traced()) return;
    // Marks the outputs as not well formed; TYPE is left alone when it was the caller's expected
    // type.
    o_.wellfm = false;
    if (!o_.chktyp) o_.type = "x";
    o_.order = "xxx";
    bool recovery = true;
    KLREC(recovery, o_.err);
    // Recovery mode lets the caller go on after the fault; otherwise it also becomes an internal
    // error.
    if (traced() || recovery) return;
    o_.err = "E-Unexpected input in non-recovery mode";
    PERETM(kName, o_.err);
  }

 private:
  Out o_;
  std::string_view line_;
  bool any_word_ = false;
  bool type_given_ = false, order_given_ = false;
  // Starts as real, the type assumed when none is given.
  char found_ = 'r';
  bool strings_ = false, length_seen_ = false, length_read_ = false;
  bool header_pending_ = false, lname_pending_ = false;
  bool coef_pending_ = false, coef_named_ = false;
};

}  // namespace

void KLCDT(std::string_view extp, std::string_view newtpe, bool& same, Chars err) {
  // Both types are checked before comparing; only their first letters are compared.
  const std::string_view bad = !is_type(extp) ? "E-Unexpected EXTP" : !is_type(newtpe) ? "E-Unexpected NEWTPE" : "";
  if (!bad.empty()) {
    err = bad;
    KLPGER(0, err);
    PERETM("KLCDT", err);
    return;
  }
  same = extp[0] == newtpe[0];
  if (same) return;
  KLTO2(R"( \nExpected %t data but found %t data on the file.)", R"(\x)", type_name(extp[0]), type_name(newtpe[0]), 0,
        0, err);
  if (err.is_error()) PERET("KLCDT");
}

void TXHMDF(i4 unit, std::span<i4> sizes, i4& nsizes, bool chktyp, Chars type, Chars order, bool& nothing,
            bool& wellfm, bool& hdfnd, Chars header, bool& lnfnd, Chars lname, bool chkcof, bool& cffnd, i4 setcap,
            i4 nsets, CharArrayRef setnam, Chars coefnm, std::span<i4> argknd, CharArrayRef argnam, Chars err) {
  // Unit 0 is refused as an internal error.
  if (unit == 0) {
    err = "E-Unexpected ACTUN";
    KLPGER(0, err);
    PERETM(kName, err);
    return;
  }
  // Sizes not given stay 1, and NSIZES counts only those given.
  std::fill(sizes.begin(), sizes.end(), 1);
  nsizes = 0;
  nothing = true;
  wellfm = true;
  hdfnd = lnfnd = cffnd = false;
  header = " ";
  lname = " ";
  coefnm = " ";
  // TYPE is not reset here, since with CHKTYP it holds the expected type.
  std::fill(argknd.begin(), argknd.end(), 0);
  for (std::size_t k = 1; k <= argnam.count(); ++k) argnam(k) = " ";
  Parse p({sizes, nsizes, chktyp, type, order, nothing, wellfm, hdfnd, header, lnfnd, lname, chkcof, cffnd, setcap,
           nsets, setnam, coefnm, argknd, argnam, err});
  p.run(unit);
}

}  // namespace kel
