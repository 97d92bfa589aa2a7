// Fixture of the SET statement tests: the parser tables with a small
// coefficient and variable table of the test's own, and each xset statement
// parsed as the translation has it parsed (its kind "st" entered in the
// statement table, STMTOK and NSSBFI set), its values kept for the checks.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/blocks/dxinc5.h"
#include "extra/parse/set_statement.h"
#include "model_tables.h"
#include "run/blocks/qgprei.h"
#include "run/blocks/qgtpei.h"
#include "services/unit_table.h"

namespace kel::test {

class SetStatementTest : public TablesTest {
 protected:
  static constexpr i4 kCoefficients = 10, kVariables = 5;

  void SetUp() override {
    TablesTest::SetUp();
    QGPREI.wanted = true;  // as in every run of this program
  }

  // A coefficient; its number.
  i4 add_coefficient(std::string_view name, std::string_view type = "i", i4 args = 0, bool parameter = true,
                     bool in_memory = true, std::string_view assigned = "a") {
    const auto i = static_cast<std::size_t>(++numcs);
    csnm(i) = name;
    cstp(i) = type;
    csas(i) = assigned;
    cnin[i - 1] = args;
    notpar[i - 1] = parameter ? 0 : 1;
    csow[i - 1] = !in_memory;
    return numcs;
  }
  i4 add_variable(std::string_view name) {
    vrnm(static_cast<std::size_t>(++numvr)) = name;
    return numvr;
  }

  // The new set's values as the parser returned them.
  struct Values {
    bool eot = false;
    i4 newset = -1, elfn = -1, szcn = -1, iscn = -2, iecn = -2, isin = -1, iein = -1;
    Text<1> szst, construction, sskind;
    Text<4> elhd, ssheader;
    Text<6> stem;
    i4 lastss = -1, ssfile = -1, condition = -1;
  };

  // Enters the statement's kind as the translation does before its driver.
  void enter_statement(const std::string& text) {
    store({"xset " + text});
    auto& m = DXINC5;
    ASSERT_LT(m.NUMIG, m.MMNIG);
    m.IGTP.ref()(static_cast<std::size_t>(++m.NUMIG)) = "st";
    NSSBFI.NSSBFI = m.NUMSS;
  }

  // Parses "xset " + text with QBSST.
  Values parse(const std::string& text) {
    enter_statement(text);
    return run_parser();
  }
  // QBSST on the statement stored.
  Values run_parser() {
    auto& m = DXINC5;
    Values v;
    QBSST({.eot = v.eot, .mmnst = m.MMNST, .numst = m.NUMST, .stnm = m.STNM.ref(), .elad = m.ELAD,
           .szub = m.SZUB, .stelst = m.STELST.ref(), .stlb = m.STLB.ref(), .sttp = m.STTP.ref(), .mmel = 1,
           .mmel_name = "MMEL", .neluse = QGTPEI.NELUSE, .stel = CharArrayRef(), .mmnfl = m.MMNFL, .numfl = numfl,
           .fllnam = m.FLLNAM.ref(), .fltyp = m.FLTYP.ref(), .flfm = m.FLFM.ref(), .mmncs = kCoefficients,
           .numcs = numcs, .csnm = csnm.ref(), .cnin = cnin, .cstp = cstp.ref(), .notpar = notpar, .csow = csow,
           .mmnvr = kVariables, .numvr = numvr, .vrnm = vrnm.ref(), .mmnss = m.MMNSS, .numss = m.NUMSS,
           .ssltsn = m.SSLTSN, .ssbgsn = m.SSBGSN, .newset = v.newset, .szst = v.szst.chars(), .elfn = v.elfn,
           .elhd = v.elhd.chars(), .szcn = v.szcn, .iscn = v.iscn, .iecn = v.iecn, .isin = v.isin, .iein = v.iein,
           .stem = v.stem.chars(), .construction = v.construction.chars(), .mmnig = m.MMNIG, .numig = m.NUMIG,
           .igtype = m.IGTP.ref(), .lastss = v.lastss, .ssheader = v.ssheader.chars(), .ssfile = v.ssfile,
           .sskind = v.sskind.chars(), .condition = v.condition, .src = src},
          err);
    return v;
  }

  // The entry the last statement wrote (the candidate entry when it was rejected).
  std::size_t entry() const { return static_cast<std::size_t>(DXINC5.NUMST + (QBSDL.STMTOK ? 0 : 1)); }
  std::string name_of(std::size_t set) { return std::string(trimmed(DXINC5.STNM.ref().get(set))); }
  std::string status_of(std::size_t set) { return std::string(DXINC5.STELST.ref().get(set)); }
  std::string type_of(std::size_t set) { return std::string(DXINC5.STTP.ref().get(set)); }
  i4 szub_of(std::size_t set) { return DXINC5.SZUB[set - 1]; }

  // Element records from first on, count of them, each without its trailing blanks.
  std::vector<std::string> records(i4 first, i4 count) {
    std::vector<std::string> r;
    for (i4 p = first; p < first + count; ++p) r.emplace_back(trimmed(element(p)));
    return r;
  }
  // The names of a committed set.
  std::vector<std::string> names(i4 set) {
    const auto i = static_cast<std::size_t>(set - 1);
    return records(DXINC5.ELAD[i], DXINC5.SZUB[i]);
  }

  // Character position (from 1) of the first occurrence of text in "xset " + statement.
  static i4 place(const std::string& statement, std::string_view text) {
    return static_cast<i4>(("xset " + statement).find(text, 5)) + 1;
  }

  // The extra statement file, opened on exsun.
  void open_extra_file() {
    Text<70> e;
    KLUNIT("new", exsun, e);
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    o.form = rt::Form::Unformatted;
    ASSERT_EQ(rt::open(exsun, "test.exs", o), 0);
  }
  // The records of the extra statement file so far (or of the unformatted
  // file of that name), each without its length framing.
  std::vector<std::string> written(const std::string& name = "test.exs") {
    if (name == "test.exs") rt::flush(exsun);
    const std::string all = read_file(name);
    std::vector<std::string> r;
    std::size_t p = 0;
    while (p + 4 <= all.size()) {
      std::size_t n = 0;
      for (std::size_t k = 4; k-- > 0;) n = n << 8 | static_cast<unsigned char>(all[p + k]);
      r.push_back(all.substr(p + 4, n));
      p += n + 8;
    }
    return r;
  }
  // A record as bytes: the 4 blanks, then texts blank-padded to their widths,
  // integers and logicals as 4 bytes, little-endian.
  struct Bytes {
    std::string b = "    ";
    Bytes& t(std::string_view s, std::size_t width) {
      b += std::string(s.substr(0, std::min(s.size(), width))) + std::string(width - std::min(s.size(), width), ' ');
      return *this;
    }
    Bytes& i(i4 v) {
      const auto u = static_cast<std::uint32_t>(v);
      for (int k = 0; k < 4; ++k) b += static_cast<char>((u >> (8 * k)) & 0xff);
      return *this;
    }
    Bytes& l(bool v) { return i(v ? 1 : 0); }
  };

  i4 exsun = 0;
  i4 numcs = 0, numvr = 0;
  CharArray csnm{12, kCoefficients}, cstp{1, kCoefficients}, csas{1, kCoefficients}, vrnm{15, kVariables};
  std::array<i4, kCoefficients> cnin{}, notpar{};
  std::array<bool, kCoefficients> csow{};
};

}  // namespace kel::test
