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

std::string upper(std::string_view word) {
  std::string u(word);
  for (char& c : u) c = to_upper(c);
  return u;
}

// An "xfile [(qualifiers)] <logical> ["<name>"] ..." statement: the actual
// name it gives, tagged with its logical name. Whether the file is read is
// settled with the others once the statement has been translated.
void take_extra_file(std::string_view text) {
  std::size_t i = 0;
  const auto blanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  const auto word_until = [&](std::string_view stops) {
    const std::size_t first = i;
    while (i < text.size() && stops.find(text[i]) == std::string_view::npos) ++i;
    return text.substr(first, i - first);
  };
  blanks();
  const std::string_view keyword = word_until(" (");
  if (keyword.size() < 2 || !abbreviates(keyword, "xfile")) return;
  blanks();
  if (i < text.size() && text[i] == '(') {
    // The qualifiers, a quoted separator among them.
    while (i < text.size() && text[i] != ')') {
      ++i;
      word_until("\")");
      if (i < text.size() && text[i] == '"') {
        ++i;
        word_until("\"");
      }
    }
    if (i == text.size()) return;
    ++i;
    blanks();
  }
  const std::string_view logical = word_until(" \"#");
  blanks();
  if (i < text.size() && text[i] == '#') {
    // The information text may come before the name.
    ++i;
    word_until("#");
    if (i == text.size()) return;
    ++i;
    blanks();
  }
  if (logical.empty() || i == text.size() || text[i] != '"') return;
  ++i;
  const std::string_view name = word_until("\"");
  if (i == text.size() || trimmed(name).empty()) return;
  rt::note_possible_input(name, upper(logical));
}

// One statement's words: a "file <logical> = <name>" statement is noted.
void take_statement(std::string_view text, std::string_view stem, bool rooted) {
  take_extra_file(text);
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t first = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > first) words.push_back(text.substr(first, i - first));
  }
  if (words.size() != 4 || !abbreviates(words[0], "file") || words[2] != "=") return;
  rt::note_possible_input(data_file_name(words[3], stem, rooted), upper(words[1]));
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
