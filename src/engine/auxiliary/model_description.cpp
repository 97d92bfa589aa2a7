/*
 * Reads a model description text file into a ModelDescription. read_model_description opens the
 * file on a fixed unit, splits each line into words and passes each non-empty line to Parser.
 * Parser checks the word lengths, dispatches on the first word and appends to the matching list,
 * then records the statement's kind and its 1-based index. A lookup searches only what is already
 * stored, so files, sets and coefficients must be declared before any later line names them.
 * Reading stops at the first bad line, and that line's number and the reason go into problem.
 */
#include "engine/auxiliary/model_description.h"

#include <charconv>

#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"

namespace kel {

namespace {

// Fixed unit for the description file; read_model_description closes it before returning.
constexpr i4 kScratchUnit = 999;
// The longest line of a model description.
constexpr std::size_t kLongestLine = 4096;

// The words of a line: blank-separated, a double-quoted text one word, "#"
// outside quotes ending the line.
bool split(const std::string& line, std::vector<std::string>& words) {
  // Example: `set A 3 "My set" listed x y # note` gives set, A, 3, My set, listed, x, y. A quote
  // or "#" inside an unquoted word stays part of that word, because only blanks end such a word.
  // An opening quote with no closing quote on the same line makes the result false.
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      words.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      std::size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

bool number(const std::string& w, i4& v) {
  // The whole word must be consumed, so "12x" or " 12" is refused. from_chars takes a leading
  // minus but not a plus.
  const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
  return r.ec == std::errc() && r.ptr == w.data() + w.size();
}

// Names are told apart without regard to case, as the program compares them.
bool same_name(std::string_view a, std::string_view b) {
  // Names of different lengths, as len_trim gives them, differ. Otherwise they are compared
  // character by character after to_upper, so "Com" and "COM" match.
  if (len_trim(a) != len_trim(b)) return false;
  for (std::size_t k = 0; k < len_trim(a); ++k)
    if (to_upper(a[k]) != to_upper(b[k])) return false;
  return true;
}

// An element name as the set statements accept it: a letter, then letters,
// digits, "_" or "@".
bool element_name(std::string_view e) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (e.empty() || !letter(e[0])) return false;
  for (char c : e)
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '_' && c != '@') return false;
  return true;
}

template <class T>
i4 find(const std::vector<T>& list, const std::string& name) {
  for (std::size_t k = 0; k < list.size(); ++k)
    if (same_name(list[k].name, name)) return static_cast<i4>(k + 1);
  return 0;
}

class Parser {
 public:
  explicit Parser(ModelDescription& m) : m_(m) {}

  // One statement line; false with why set when it is wrong.
  bool line(const std::vector<std::string>& w) {
    const std::string& k = w[0];
    // Lengths are checked before the dispatch, so every statement passes lengths_fit first. stamp
    // and information need exactly two words, or they fall through to "unknown statement".
    if (!lengths_fit(w)) return false;
    if (k == "stamp" && w.size() == 2) return m_.stamp = w[1], true;
    if (k == "information" && w.size() == 2) return m_.info = w[1], true;
    if (k == "file") return file(w);
    if (k == "set") return set(w);
    if (k == "subset") return subset(w);
    if (k == "coefficient") return coefficient(w);
    if (k == "read") return read(w);
    if (k == "formula") return formula(w);
    if (k == "write") return write(w);
    if (k == "display") return display(w);
    // Any words after zerodivide or default are only length-checked. These statements have no list
    // of their own, so their index is 0.
    if (k == "zerodivide" || k == "default") return add(k == "zerodivide" ? "zv" : "df", 0);
    return fail("unknown statement '" + k + "'");
  }
  std::string why;

 private:
  // Names of at most 12 characters (logical files 20), headers of 1 to 4,
  // labels of at most 80 and long names of at most 70.
  bool lengths_fit(const std::vector<std::string>& w) {
    const std::string& k = w[0];
    for (std::size_t i = 1; i < w.size(); ++i) {
      std::size_t most = 12;
      if (k == "file") most = 20;
      if (k == "stamp") most = 40;
      if (k == "information") most = 512;
      if (k == "default" || k == "zerodivide" || (k == "display" && i == 2) || (k == "set" && i == 3) || (k == "coefficient" && i == 2)) most = 80;
      // "write elements SET FILE HEADER ..." has its header and long name one word later.
      const std::size_t shift = k == "write" && w.size() > 1 && w[1] == "elements" ? 1 : 0;
      if (k == "write" && i == 4 + shift) most = 70;
      // For "set", only word 6 of the read form is a header. For "write allsets" there is no
      // header, so word 3 there is an ordinary name.
      const bool header = k == "read"                     ? i == 3
                          : k == "write"                  ? i == 3 + shift && !(w[1] == "allsets")
                          : k == "set"                    ? (i == 6 && w.size() > 4 && w[4] == "read")
                          : k == "subset"                 ? i == 5
                                                          : false;
      if (header) most = 4;
      if (w[i].empty() || w[i].size() > most) return fail("'" + w[i] + "' is empty or longer than " + std::to_string(most));
      // Headers beginning "XX" belong to the Creation Information and the stamps.
      if (header && w[i].size() >= 2 && to_upper(w[i][0]) == 'X' && to_upper(w[i][1]) == 'X')
        return fail("header '" + w[i] + "' begins with XX");
    }
    return true;
  }

  // Returns false so that callers can write `return fail(...)` or `x || fail(...)`. The reason
  // stays in why, which read_model_description adds to problem.
  bool fail(std::string text) {
    why = std::move(text);
    return false;
  }
  bool add(std::string kind, std::size_t count) {
    // count is the size of the list just appended to, which is the new entry's 1-based index.
    m_.statements.push_back({std::move(kind), static_cast<i4>(count)});
    return true;
  }
  // A new name of a list, unlike every name there.
  template <class T>
  bool unused(const std::vector<T>& list, const std::string& name) {
    // Because of ||, fail runs only when the name is already present.
    return find(list, name) == 0 || fail("name '" + name + "' used twice");
  }
  bool file_of(const std::string& name, i4& f) {
    f = find(m_.files, name);
    // A failed lookup sets why. Callers that test `why.empty()` then keep this more specific
    // reason instead of the usage text.
    return f > 0 || fail("unknown file '" + name + "'");
  }
  bool set_of(const std::string& name, i4& s) {
    s = find(m_.sets, name);
    return s > 0 || fail("unknown set '" + name + "'");
  }
  bool coefficient_of(const std::string& name, i4& c) {
    c = find(m_.coefficients, name);
    return c > 0 || fail("unknown coefficient '" + name + "'");
  }

  // file NAME old|new [text] | NAME new gams
  bool file(const std::vector<std::string>& w) {
    // "gams" is accepted only after "new". The stored flags are old, then text (a fourth word
    // other than gams), then gams. A file with neither flag is a Header Array file.
    const bool gams = w.size() == 4 && w[2] == "new" && w[3] == "gams";
    if (w.size() < 3 || w.size() > 4 || (w[2] != "old" && w[2] != "new") || (w.size() == 4 && w[3] != "text" && !gams))
      return fail("file NAME old|new [text] or file NAME new gams");
    if (!unused(m_.files, w[1])) return false;
    m_.files.push_back({w[1], w[2] == "old", w.size() == 4 && !gams, gams});
    return add("fl", m_.files.size());
  }

  // set NAME MAXSIZE "LABEL" listed E... | read FILE HEADER | union A B | complement A B
  bool set(const std::vector<std::string>& w) {
    ModelSet s;
    // maxsize must parse before the name is checked for reuse.
    if (w.size() < 5 || !number(w[2], s.maxsize)) return fail("set NAME MAXSIZE LABEL HOW ...");
    if (!unused(m_.sets, w[1])) return false;
    s.name = w[1];
    s.label = w[3];
    s.how = w[4];
    if (s.how == "listed") {
      s.elements.assign(w.begin() + 5, w.end());
      // Example: "set REG 2 Regions listed north south" passes. Any count of element words other
      // than 2, an element that is not a name, or the same element twice regardless of case, is
      // refused.
      if (static_cast<i4>(s.elements.size()) != s.maxsize) return fail("listed set: MAXSIZE elements");
      for (std::size_t k = 0; k < s.elements.size(); ++k) {
        if (!element_name(s.elements[k])) return fail("element '" + s.elements[k] + "' is not a name");
        for (std::size_t j = 0; j < k; ++j)
          if (same_name(s.elements[j], s.elements[k])) return fail("element '" + s.elements[k] + "' listed twice");
      }
    } else if (s.how == "read") {
      if (w.size() != 7 || !file_of(w[5], s.file)) return fail(why.empty() ? "read FILE HEADER" : why);
      s.header = w[6];
    } else if (s.how == "union" || s.how == "complement") {
      // Both operands must be sets declared on earlier lines.
      if (w.size() != 7 || !set_of(w[5], s.operand1) || !set_of(w[6], s.operand2)) return fail("... SET SET");
    } else {
      return fail("unknown set kind '" + s.how + "'");
    }
    m_.sets.push_back(std::move(s));
    return add("st", m_.sets.size());
  }

  // subset SMALL BIG elements | numbers FILE HEADER
  bool subset(const std::vector<std::string>& w) {
    ModelSubset s;
    if (w.size() < 4 || !set_of(w[1], s.small) || !set_of(w[2], s.big)) return fail("subset SMALL BIG HOW");
    if (w[3] == "numbers") {
      if (w.size() != 6 || !file_of(w[4], s.file)) return fail("numbers FILE HEADER");
      s.numbers = true;
      s.header = w[5];
    } else if (w[3] != "elements" || w.size() != 4) {
      return fail("subset SMALL BIG elements|numbers FILE HEADER");
    }
    m_.subsets.push_back(std::move(s));
    return add("ss", m_.subsets.size());
  }

  // coefficient NAME "LABEL" SET...
  bool coefficient(const std::vector<std::string>& w) {
    // With exactly three words the coefficient has no sets. The sets are stored in the order
    // written, and each must already exist.
    if (w.size() < 3) return fail("coefficient NAME LABEL SET...");
    if (!unused(m_.coefficients, w[1])) return false;
    ModelCoefficient c{w[1], w[2], {}};
    for (std::size_t k = 3; k < w.size(); ++k) {
      i4 s = 0;
      if (!set_of(w[k], s)) return false;
      c.sets.push_back(s);
    }
    m_.coefficients.push_back(std::move(c));
    return add("cf", m_.coefficients.size());
  }

  // read COEFFICIENT FILE HEADER
  bool read(const std::vector<std::string>& w) {
    ModelRead r;
    if (w.size() != 4 || !coefficient_of(w[1], r.coefficient) || !file_of(w[2], r.file))
      return fail(why.empty() ? "read COEFFICIENT FILE HEADER" : why);
    r.header = w[3];
    m_.reads.push_back(std::move(r));
    return add("rd", m_.reads.size());
  }

  // formula TARGET COEFFICIENT...
  bool formula(const std::vector<std::string>& w) {
    if (w.size() < 2) return fail("formula TARGET COEFFICIENT...");
    ModelFormula f;
    // Every word after "formula" must name an existing coefficient, and the first is the target. A
    // target alone is accepted.
    for (std::size_t k = 1; k < w.size(); ++k) {
      i4 c = 0;
      if (!coefficient_of(w[k], c)) return false;
      f.coefficients.push_back(c);
    }
    m_.formulas.push_back(std::move(f));
    return add("fm", m_.formulas.size());
  }

  // write COEFFICIENT FILE HEADER "LONG NAME"
  // write elements SET FILE [HEADER ["LONG NAME"]]   (a header for a Header Array file)
  // write allsets FILE                               (a Header Array file)
  bool write(const std::vector<std::string>& w) {
    ModelWrite r;
    if (w.size() > 1 && w[1] == "elements") {
      if (w.size() < 4 || w.size() > 6 || !set_of(w[2], r.set) || !file_of(w[3], r.file))
        return fail(why.empty() ? "write elements SET FILE [HEADER [LONG_NAME]]" : why);
      if (w.size() > 4) r.header = w[4];
      if (w.size() > 5) r.long_name = w[5];
      // A header may be left out only for a text or GAMS file.
      if (header_array(r.file) && r.header.empty()) return fail("a Header Array file needs a header");
    } else if (w.size() > 1 && w[1] == "allsets") {
      if (w.size() != 3 || !file_of(w[2], r.file)) return fail(why.empty() ? "write allsets FILE" : why);
      if (!header_array(r.file)) return fail("all sets go to a Header Array file");
      r.all_sets = true;
    } else if (w.size() != 5 || !coefficient_of(w[1], r.coefficient) || !file_of(w[2], r.file)) {
      return fail(why.empty() ? "write COEFFICIENT FILE HEADER LONG_NAME" : why);
    } else {
      r.header = w[3];
      r.long_name = w[4];
    }
    m_.writes.push_back(std::move(r));
    return add("wr", m_.writes.size());
  }
  bool header_array(i4 f) const {
    // f comes from a successful file_of, so f-1 indexes an existing file.
    const ModelFile& x = m_.files[static_cast<std::size_t>(f - 1)];
    return !x.text && !x.gams;
  }

  // display COEFFICIENT "TEXT"
  bool display(const std::vector<std::string>& w) {
    ModelDisplay d;
    if (w.size() != 3 || !coefficient_of(w[1], d.coefficient)) return fail(why.empty() ? "display COEFFICIENT TEXT" : why);
    d.text = w[2];
    m_.displays.push_back(std::move(d));
    return add("ds", m_.displays.size());
  }

  ModelDescription& m_;
};

}  // namespace

bool read_model_description(std::string_view path, ModelDescription& m, std::string& problem) {
  // m is reset first. On failure it keeps whatever was parsed before the bad line.
  m = ModelDescription();
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Old;
  o.action = rt::Action::Read;
  if (rt::open(kScratchUnit, path, o) != rt::kOk) {
    problem = "cannot open " + std::string(path);
    return false;
  }
  Parser p(m);
  std::string line;
  std::vector<std::string> words;
  bool ok = true;
  std::int64_t length = 0;
  // The line limit passed is one more than kLongestLine, and length reports the line's length, so
  // an overlong line is refused instead of being parsed cut short. n counts every line, blank or
  // comment-only ones included, so the reported number matches the file. The loop ends at the
  // first status other than kOk.
  for (int n = 1; ok && rt::read_line(kScratchUnit, line, kLongestLine + 1, &length) == rt::kOk; ++n) {
    if (length > static_cast<std::int64_t>(kLongestLine)) {
      p.why = "line longer than " + std::to_string(kLongestLine) + " characters";
      ok = false;
    } else if (!split(line, words)) {
      p.why = "unclosed quote";
      ok = false;
    } else if (!words.empty()) {
      ok = p.line(words);
    }
    if (!ok) problem = std::string(path) + ":" + std::to_string(n) + ": " + p.why;
  }
  rt::close(kScratchUnit);
  return ok;
}

}  // namespace kel
