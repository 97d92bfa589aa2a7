// Fixture of the extra-statement parser tests: statements stored in the
// Command-file store, the parser's blocks set as the translation sets them
// (semantic checks on, the information file open), and each statement read
// from just after its keyword.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "extra/lexer/lexer.h"
#include "extra/lexer/parser_blocks.h"
#include "extra/lexer/statement_source.h"
#include "platform/files.h"
#include "services/command_file.h"
#include "services/services_fixture.h"
#include "services/unit_table.h"
#include "support/command_store.h"

namespace kel::test {

// One token as the lexer gives it.
struct Token {
  std::string cls;
  i4 pos = 0;
  std::string text;  // cut to its length
  i4 len = 0;
};

class ParserTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    PFLGL.SEMCHK = true;
    PFLGL.NOERRS = true;
    Text<70> e;
    KLUNIT("new", UNITS1.INFUN, e);
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    ASSERT_EQ(rt::open(UNITS1.INFUN, "test.inx", o), 0);
  }

  // Stores the statements and begins the first.
  void store(const std::vector<std::string>& statements) {
    store_statements(statements);
    begin(1);
  }
  // The lexer set for statement n: reading begins after its keyword.
  void begin(i4 n) {
    const std::size_t i = static_cast<std::size_t>(n - 1);
    const i4 start = std::abs(KLCM.CMST[i]);
    i4 keyword = 0;
    while (start + keyword - 1 < KLCM.CMEN[i] && KLCM.CMCH[static_cast<std::size_t>(start + keyword - 1)] != ' ')
      ++keyword;
    QBSDI.RDCPOS = start + keyword - 1;
    QBSDL.STMTOK = true;
    src = {KLCM.MMCM, KLCM.CMST, KLCM.CMEN, n, KLCM.MMCMCH, KLCM.CMCH, KLCM.CMEN[i], true};
  }
  // Position of the k-th character (from 1) of the current statement.
  i4 at(i4 k) const { return std::abs(KLCM.CMST[static_cast<std::size_t>(src.number - 1)]) + k - 1; }

  Token next() {
    Text<1> cls;
    Text<kTokenLength> text;
    Token t;
    QBSNT2(false, cls, t.pos, text, t.len, src, err);
    t.cls = cls.str();
    t.text = text.str().substr(0, static_cast<std::size_t>(std::clamp<i4>(t.len, 0, kTokenLength)));
    return t;
  }

  // What the information file received since the last call.
  std::string info() {
    rt::flush(UNITS1.INFUN);
    const std::string all = read_file("test.inx");
    std::string fresh = all.substr(std::min(info_taken_, all.size()));
    info_taken_ = all.size();
    return fresh;
  }

  // The report of a fault at character k of statement n, as the terminal shows it.
  static std::string report(std::string_view kind, i4 n, i4 k) {
    return "  %% " + std::string(kind) + " error in Command file statement number " + std::to_string(n) +
           " near\n       character number " + std::to_string(k) + ".\n";
  }
  // The statement's text with "?" under its k-th character, as the terminal shows it.
  std::string marked(i4 k) const {
    const std::size_t i = static_cast<std::size_t>(src.number - 1);
    const i4 start = std::abs(KLCM.CMST[i]);
    const std::string text(KLCM.CMCH.data() + start - 1, static_cast<std::size_t>(KLCM.CMEN[i] - start + 1));
    return "  " + text + "\n  " + std::string(static_cast<std::size_t>(k - 1), ' ') + "?\n";
  }

  // Each report, in order, on the terminal: its kind and the text of statement 1
  // (after its keyword) at whose first character it is shown.
  void expect_reports(const std::string& term, const std::string& statement,
                      const std::vector<std::pair<std::string, std::string>>& reports) {
    std::size_t from = 0;
    for (const auto& [kind, text] : reports) {
      const i4 k = static_cast<i4>(statement.find(text, statement.find(' '))) + 1;
      from = term.find(report(kind, 1, k), from);
      EXPECT_NE(from, std::string::npos) << statement << "\n" << term;
      ++from;
    }
  }

  // Text with every run of blanks and line ends made one blank: messages
  // compared whatever the width they were wrapped at.
  static std::string words(std::string_view text) {
    std::string w;
    for (char c : text) {
      const bool space = c == ' ' || c == '\n';
      if (space && (w.empty() || w.back() == ' ')) continue;
      w += space ? ' ' : c;
    }
    if (!w.empty() && w.back() == ' ') w.pop_back();
    return w;
  }

  StatementSource src;
  Text<70> err;

 private:
  std::size_t info_taken_ = 0;
};

}  // namespace kel::test
