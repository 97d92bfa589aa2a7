// Fixture of the WRITE and DISPLAY tests: the parser tables with sets
// COM (food, agri, serv), REG (usa, eu), MAN (agri, serv) within COM,
// YEARS (intertemporal, y1 to y3) and RUN (elements read when the program
// runs), a coefficient table of the test's own, the statement's index table,
// the index-name table of the translation and a token list of 50 records.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/blocks/dxinc5.h"
#include "platform/files.h"
#include "services/file_positioning.h"
#include "services/unit_table.h"
#include "extra/lexer/quantifiers.h"
#include "extra/lexer/token_list.h"
#include "extra/parse/argument_list.h"
#include "extra/parse/coefficient_table.h"
#include "model_tables.h"
#include "run/blocks/qgtpei.h"

namespace kel::test {

class WriteTest : public TablesTest {
 protected:
  static constexpr i4 kCoefficients = 20, kArgumentSets = 60, kVariables = 3, kRecords = 50;

  void SetUp() override {
    TablesTest::SetUp();
    com = add_set("COM", "f", {"food", "agri", "serv"});
    reg = add_set("REG", "f", {"usa", "eu"});
    man = add_set("MAN", "f", {"agri", "serv"});
    add_subset(man, com);
    years = add_set("YEARS", "f", {"y1", "y2", "y3"}, "i");
    run = add_set("RUN", "r");
  }

  // The coefficients and files most tests use: 1 A(COM), 2 B(REG),
  // 3 V(COM,REG), 4 I3(COM,REG,REG) integer, 5 W(COM), 6 M(COM) an integer
  // mapping into REG, 7 E8 of eight arguments, 8 N(COM) not in memory,
  // 9 Y(YEARS), 10 X(COM,RUN); files 1 IN (old), 2 OUT, 3 TXT (a spreadsheet
  // text file) and 4 GMS (a GAMS file).
  void add_standard_model() {
    add_coefficient("A", {com});
    add_coefficient("B", {reg});
    add_coefficient("V", {com, reg});
    add_coefficient("I3", {com, reg, reg}, "i");
    add_coefficient("W", {com});
    add_coefficient("M", {com}, "i");
    csmd[m - 1] = com;
    csmc[m - 1] = reg;
    add_coefficient("E8", std::vector<i4>(8, com));
    add_coefficient("N", {com});
    csow[n - 1] = true;
    add_coefficient("Y", {years});
    add_coefficient("X", {com, run});
    add_logical_file("IN", "old", "h");
    add_logical_file("OUT", "new", "h");
    add_logical_file("TXT", "new", "t", "sso");
    add_logical_file("GMS", "new", "g");
  }
  static constexpr i4 a = 1, b = 2, v = 3, i3 = 4, w = 5, m = 6, e8 = 7, n = 8, y = 9, x = 10;
  static constexpr i4 in = 1, hout = 2, txt = 3, gms = 4;

  // A coefficient over the sets; its number.
  i4 add_coefficient(std::string_view name, std::vector<i4> sets, std::string_view type = "r",
                     std::string_view assigned = "a") {
    const auto c = static_cast<std::size_t>(++numcs);
    csnm(c) = name;
    cstp(c) = type;
    csas(c) = assigned;
    cnin[c - 1] = static_cast<i4>(sets.size());
    start[c - 1] = next_set;
    for (i4 s : sets) cstn[static_cast<std::size_t>(next_set++ - 1)] = s;
    cspos[c - 1] = 10 * numcs;
    return numcs;
  }

  CoefficientTable coefficients() {
    return {kCoefficients, numcs, csnm.ref(), cnin, start, cstn, cstp.ref(), csas.ref(), csmd, csmc, csow, cspos};
  }
  SetTables set_tables() {
    auto& m = DXINC5;
    return {m.MMNST,        m.NUMST,       m.STNM.ref(),   m.STELST.ref(), m.STTP.ref(), m.STLB.ref(),
            m.STISTM.ref(), m.STELHD.ref(), m.ELAD,        m.SZUB,         m.STELFN,     m.STISCN,
            m.STIECN,       m.STISIN,      m.STIEIN,       m.MMNSS,        m.NUMSS,      m.SSLTSN,
            m.SSBGSN,       m.SSENFN,      m.SSENHD.ref(), UNITS1.ELUN,    1,            CharArrayRef(),
            QGTPEI.NELUSE,  m.MMNIG,       m.NUMIG,        m.IGTP.ref()};
  }

  // Parses the quantifiers of the current statement as the WRITE parser
  // does; false when one of them ends the statement.
  bool quantifiers() {
    tpinsk = 0;
    for (;;) {
      bool lexfault = false, follows = false;
      QBSSRP(err);
      QBSIQ(3, lexfault, follows, src, err);
      QBSRRP(err);
      if (!follows) return true;
      bool eot = false, fault = false, condition = false;
      Text<80> index, set;
      i4 index_len = 0, set_len = 0, id = 0, setno = 0;
      QBSGQ({.kind = "wr", .eot = eot, .fault = fault, .quiet = false, .index = index, .index_len = index_len,
             .index_id = id, .set = set, .set_len = set_len, .setno = setno, .condition = condition,
             .linemode = false, .mmnst = DXINC5.MMNST, .numst = DXINC5.NUMST, .stnm = DXINC5.STNM.ref(),
             .mmrec = kRecords, .nrec = nrec, .list = list.ref(), .mmnin = 100, .nin = nin,
             .innames = innames.ref(), .mminsk = 7, .tpinsk = tpinsk, .ids = ids, .sets = sets, .names = names.ref(),
             .src = src},
            err);
      if (eot || fault) return false;
    }
  }

  // A logical file (add_file) with the order and separator of a text file; its number.
  i4 add_logical_file(std::string_view name, std::string_view origin, std::string_view form,
                      std::string_view order = "   ") {
    const auto f = static_cast<std::size_t>(add_file(name, origin, form));
    DXINC5.FLTOO.ref()(f) = order;
    DXINC5.FLSPSP.ref()(f) = form == "t" ? "," : " ";
    DXINC5.FLRLS[f - 1] = 0;
    return static_cast<i4>(f);
  }

  // Puts a token after the last record used.
  void put(std::string_view type, i4 value, std::string_view chars = " ") {
    i4 k = 0;
    Text<70> e;
    QBTTK1(0, kRecords, "MMREC", list.ref(), nrec + 1, type, value, chars, k, e);
    ASSERT_FALSE(e.is_error()) << e.view();
    nrec += k;
  }
  void op(std::string_view name) { put("op", 0, name); }
  void quantifier(i4 index, i4 set) {
    op("ALL");
    put("in", index);
    put("st", set);
  }

  // The extra statement file, written by the encoders and read back from its
  // start; opened again, it starts empty.
  void open_extra_file() {
    Text<70> e;
    if (exsun != 0) {
      rt::close(exsun);
    } else {
      KLUNIT("new", exsun, e);
    }
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    o.form = rt::Form::Unformatted;
    ASSERT_EQ(rt::open(exsun, "test.exs", o), 0);
  }
  void rewind_extra_file() {
    Text<70> e;
    KLREW(exsun, e);
    ASSERT_FALSE(e.is_error());
  }
  // The lengths of the records written so far.
  std::vector<std::size_t> record_sizes() {
    rt::flush(exsun);
    const std::string all = read_file("test.exs");
    std::vector<std::size_t> sizes;
    for (std::size_t p = 0; p + 4 <= all.size();) {
      std::size_t n = 0;
      for (int k = 3; k >= 0; --k) n = n << 8 | static_cast<unsigned char>(all[p + static_cast<std::size_t>(k)]);
      sizes.push_back(n);
      p += n + 8;
    }
    return sizes;
  }

  // The records of the token list, each followed by ";".
  std::string records() const {
    std::string s;
    for (i4 r = 1; r <= nrec; ++r) s += std::string(list.get(static_cast<std::size_t>(r))) + ";";
    return s;
  }

  i4 com = 0, reg = 0, man = 0, years = 0, run = 0;

  // The coefficient table.
  i4 numcs = 0, next_set = 1;
  CharArray csnm{12, kCoefficients}, cstp{1, kCoefficients}, csas{1, kCoefficients};
  std::vector<i4> cnin = std::vector<i4>(kCoefficients, 0), start = std::vector<i4>(kCoefficients, 0),
                  cstn = std::vector<i4>(kArgumentSets, 0), csmd = std::vector<i4>(kCoefficients, 0),
                  csmc = std::vector<i4>(kCoefficients, 0), cspos = std::vector<i4>(kCoefficients, 0);
  std::array<bool, kCoefficients> csow{};
  i4 numvr = 0;
  CharArray vrnm{12, kVariables};

  // The statement's index table and the index-name table of the translation.
  i4 tpinsk = 0, nin = 0;
  std::array<i4, 7> ids{}, sets{};
  CharArray names{12, 7}, innames{12, 100};

  // The token list.
  CharArray list{4, kRecords};
  i4 nrec = 0;

  i4 exsun = 0;  // the extra statement file
};

}  // namespace kel::test
