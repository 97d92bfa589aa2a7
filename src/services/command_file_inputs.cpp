#include "services/command_file_inputs.h"

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/input_files.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/error_trace.h"
#include "services/unit_table.h"

namespace kel {

namespace {

bool abbreviates(std::string_view typed, std::string_view word) {
  if (typed.empty() || typed.size() > word.size()) return false;
  for (std::size_t i = 0; i < typed.size(); ++i)
    if (to_lower(typed[i]) != word[i]) return false;
  return true;
}

// The name as the data-file naming takes it: enclosing quotes removed,
// "<cmf>" (any case) replaced by the stem when there is one.
std::string data_file_name(std::string_view word, std::string_view stem, bool rooted) {
  if (word.size() >= 3 && word.front() == '"' && word.back() == '"' &&
      word.substr(1, word.size() - 2).find('"') == std::string_view::npos)
    word = word.substr(1, word.size() - 2);
  std::string name;
  for (std::size_t i = 0; i < word.size();) {
    if (rooted && word[i] == '<' && i + 5 <= word.size() && abbreviates(word.substr(i + 1, 3), "cmf") &&
        word[i + 4] == '>') {
      name += stem;
      i += 5;
    } else {
      name += word[i++];
    }
  }
  return name;
}

bool blank(char c) { return c == ' '; }

// The logical name in upper case, the tag that settles a possible input.
std::string tag_of(std::string_view lname) {
  std::string tag(lname);
  for (char& c : tag) c = to_upper(c);
  return tag;
}

// "xfile [(<qualifiers>)] <logical> ["<name>"] [#<information>#] ;": an
// extra statement that names its file itself. The quoted name, when given,
// is noted as the logical file's possible input, as written.
bool take_xfile_statement(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && blank(text[i])) ++i;
  constexpr std::string_view kKeyword = "xfile";
  if (text.size() - i < kKeyword.size() + 1) return false;
  for (std::size_t k = 0; k < kKeyword.size(); ++k)
    if (to_lower(text[i + k]) != kKeyword[k]) return false;
  i += kKeyword.size();
  if (!blank(text[i]) && text[i] != '(') return false;
  while (i < text.size() && blank(text[i])) ++i;
  if (i < text.size() && text[i] == '(') {
    // The qualifiers, a quoted separator included.
    for (++i; i < text.size() && text[i] != ')'; ++i)
      if (text[i] == '"') {
        const std::size_t close = text.find('"', i + 1);
        i = close == std::string_view::npos ? text.size() - 1 : close;
      }
    ++i;
  }
  while (i < text.size() && blank(text[i])) ++i;
  const std::size_t first = i;
  while (i < text.size() && !blank(text[i]) && text[i] != '"' && text[i] != '#') ++i;
  const std::string_view lname = text.substr(first, i - first);
  if (lname.empty()) return true;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '"' && c != '#') {
      ++i;
      continue;
    }
    const std::size_t close = text.find(c, i + 1);
    if (close == std::string_view::npos) return true;
    if (c == '"' && close > i + 1) {
      rt::note_possible_input(text.substr(i + 1, close - i - 1), tag_of(lname));
      return true;
    }
    i = close + 1;
  }
  return true;
}

// One statement: a "file <logical> = <name>" statement, or an xfile
// statement with its file's name, is noted.
void take_statement(std::string_view text, std::string_view stem, bool rooted) {
  if (take_xfile_statement(text)) return;
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t first = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > first) words.push_back(text.substr(first, i - first));
  }
  if (words.size() != 4 || !abbreviates(words[0], "file") || words[2] != "=") return;
  rt::note_possible_input(data_file_name(words[3], stem, rooted), tag_of(words[1]));
}

}  // namespace

bool command_file_stem(std::string_view cmf_name, std::string_view& stem) {
  constexpr std::size_t kSuffix = 4;
  const std::string_view cmf = trimmed(cmf_name);
  if (cmf.size() <= kSuffix || !abbreviates(cmf.substr(cmf.size() - kSuffix), ".cmf")) return false;
  stem = cmf.substr(0, cmf.size() - kSuffix);
  return true;
}

void note_command_file_inputs(i4 unit) {
  std::string name;
  if (!rt::unit_name(unit, name) || rt::rewind(unit) != rt::kOk) return;
  std::string_view stem;
  const bool rooted = command_file_stem(name, stem);
  // No file statement is longer: a longer one is passed over to its ";".
  constexpr std::size_t kLongest = 4096;
  std::string line;
  std::string statement;
  bool overlong = false;
  while (rt::read_line(unit, line) == rt::kOk) {
    statement += ' ';
    for (std::size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      if (c == '!') {
        if (i + 1 < line.size() && line[i + 1] == '!') {
          statement += '!';
          ++i;
          continue;
        }
        break;  // the comment
      }
      if (c == ';') {
        if (!overlong) take_statement(statement, stem, rooted);
        statement.clear();
        overlong = false;
      } else if (statement.size() < kLongest) {
        statement += static_cast<unsigned char>(c) < 32 ? ' ' : c;
      } else {
        overlong = true;
      }
    }
  }
  rt::rewind(unit);
}

void note_command_file_inputs(std::string_view cmf_name, Chars err) {
  i4 unit = 0;
  KLUNIT("new", unit, err);
  if (err.is_error()) return;
  rt::OpenOptions o;
  o.status = rt::OpenStatus::Old;
  o.action = rt::Action::Read;
  if (rt::open(unit, trimmed(cmf_name), o) == rt::kOk) {
    note_command_file_inputs(unit);
    rt::close(unit);
  }
  KLUNIT("end", unit, err);
}

}  // namespace kel
