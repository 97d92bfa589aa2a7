// WRITE and DISPLAY statements: their tokens for the encoder, the faults of
// the head, the object and the destination with the checks against the
// earlier writes, and the statement's end and count.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "extra/parse/write_statement.h"
#include "services/run_state.h"
#include "write_fixture.h"

namespace kel {
namespace {

using ::testing::HasSubstr;

class WriteStatementTest : public test::WriteTest {
 protected:
  // UND (elements unknown) is added after the fixture's sets, making it set 6, so ALLSETS shows as
  // A-6. Coefficients MU, UU, NV and SV then follow the standard ten, so SV is 14.
  void SetUp() override {
    WriteTest::SetUp();
    und = add_set("UND", "u");
    add_standard_model();
    // MU maps COM into UND, whose elements are unknown, so writing it BY_ELEMENTS is refused.
    mu = add_coefficient("MU", {com}, "i");
    csmd[static_cast<std::size_t>(mu - 1)] = com;
    csmc[static_cast<std::size_t>(mu - 1)] = und;
    // UU has two arguments over UND, so a GAMS write of it reports the missing elements once for
    // each argument.
    uu = add_coefficient("UU", {und, und});
    // NV has no values assigned ("n") and is refused; SV has only some values ("s") and is written
    // with a warning.
    nv = add_coefficient("NV", {com}, "r", "n");
    sv = add_coefficient("SV", {com}, "r", "s");
    // The only variable, P, makes "xwrite P" find a variable rather than an unknown name.
    vrnm(1) = "P";
    numvr = 1;
  }

  // Parses statement 1 as its keyword says, with the earlier statements and
  // the error switches as they stand.
  WriteDisplayResults parse(const std::string& statement) {
    store({statement});
    WriteDisplayResults r;
    auto& t = DXINC5;
    const CoefficientTable cs = coefficients();
    const SetTables st = set_tables();
    // The kind comes from the keyword. The parser fills the token list and the results, and counts
    // writes in NUMWR and displays in numds.
    QBSRWD({.kind = statement.starts_with("xwrite") ? "wr" : "ds", .eot = eot, .mmnwr = t.MMNWR, .numwr = t.NUMWR,
            .wrfln = t.WRFLN, .wrhd = t.WRHD.ref(), .mmntr = t.MMNTR, .numtr = t.NUMTR, .trfln1 = t.TRFLN1,
            .trfln2 = t.TRFLN2, .trhd = t.TRHD.ref(), .cs = cs, .mmnvr = kVariables, .numvr = numvr,
            .vrnm = vrnm.ref(), .sets = st, .mmnfl = t.MMNFL, .numfl = numfl, .fllnam = t.FLLNAM.ref(),
            .fltyp = t.FLTYP.ref(), .flfm = t.FLFM.ref(), .mmnin = 100, .nin = nin, .innames = innames.ref(),
            .mmrec = kRecords, .list = list.ref(), .nrec = nrec, .numds = numds, .res = r, .src = src},
           err);
    return r;
  }
  // A fresh statement: no faults so far, an empty token list.
  void fresh() {
    // NOERRS true means no earlier statement failed. With it false the parser puts no tokens, as
    // the last test shows.
    PFLGL.NOERRS = true;
    nrec = 0;
    nin = 0;
    err = " ";
    // Draining the terminal and information output keeps the next statement's checks free of
    // earlier text.
    out();
    info();
  }
  // An earlier write of the header to the file.
  void earlier_write(i4 file, std::string_view header) {
    // Appends entry NUMWR + 1 to WRFLN and WRHD, where the parser checks for header clashes and
    // ALLSETS conflicts.
    const auto k = static_cast<std::size_t>(++DXINC5.NUMWR);
    DXINC5.WRFLN[k - 1] = file;
    DXINC5.WRHD.ref()(k) = header;
  }

  bool eot = false;
  i4 numds = 0;
  i4 und = 0, mu = 0, uu = 0, nv = 0, sv = 0;
};

// Each token record holds four characters, and text that does not fit continues in records marked
// "*". "ABCD" becomes HABC;*D and "All of V" becomes LAll;* of;* V. A text file with information
// takes no H or L records.
TEST_F(WriteStatementTest, TheTokensOfEachForm) {
  struct Case {
    std::string statement;
    std::string records;
  };
  const std::vector<Case> cases = {
      {"xwrite W to file OUT header \"ABCD\" ;", "XBWR;A5  ;F2  ;HABC;*D  ;L   ;XEWR;"},
      {"xdisplay W ;", "XBDI;A5  ;XEDI;"},
      {"xwrite (all,c,COM)(all,r,REG) V(c,r) to file OUT header \"VV\" longname \"All of V\" ;",
       "XBWR;OALL;I1  ;S1  ;OALL;I2  ;S2  ;C3  ;I1  ;I2  ;XEAL;XEAL;F2  ;HVV ;LAll;* of;* V ;XEWR;"},
      {"xwrite V(\"food\",\"eu\") to terminal ;", "XBWR;C3  ;E1  ;S1  ;E2  ;S2  ;F-1 ;XEWR;"},
      {"xwrite (BY_ELEMENTS) M to file OUT header \"MAP\" ;", "XBWR;A-1*;0006;F2  ;HMAP;L   ;XEWR;"},
      {"xwrite (set) REG to file OUT header \"SREG\" ;", "XBWR;A-2 ;F2  ;HSRE;*G  ;L   ;XEWR;"},
      {"xwrite (ALLSETS) to file OUT ;", "XBWR;A-6 ;F2  ;HxXa;*S  ;L   ;XEWR;"},
      {"xwrite W to file TXT #Info# ;", "XBWR;A5  ;F3  ;XEWR;"},
  };
  for (const Case& c : cases) {
    fresh();
    const WriteDisplayResults r = parse(c.statement);
    // The statement's tokens are the whole list, from record 1 to nrec.
    EXPECT_EQ(records(), c.records) << c.statement;
    EXPECT_EQ(r.first, 1) << c.statement;
    EXPECT_EQ(r.last, nrec) << c.statement;
    EXPECT_EQ(out() + info(), "") << c.statement;
    EXPECT_FALSE(eot) << c.statement;
    EXPECT_TRUE(PFLGL.NOERRS) << c.statement;
    EXPECT_FALSE(err.is_error() || err.is_warning()) << c.statement;
  }
}

// stno counts within the statement's own kind. The display is the first display (numds 1), and the
// later ALLSETS write is the second write, because fresh() does not reset NUMWR.
TEST_F(WriteStatementTest, TheResultsForTheDriver) {
  WriteDisplayResults r = parse("xwrite (all,c,MAN) W(c) to file OUT header \"WM\" longname \"W of MAN\" #Note# ;");
  EXPECT_EQ(r.wrobj, w);
  // The MAN quantifier gives wrhow "s", while the display over COM gives dshow "a" and leaves
  // wrhow "?".
  EXPECT_EQ(r.wrhow, "s");
  EXPECT_EQ(r.wrfile, hout);
  EXPECT_EQ(r.wrhead, "WM");
  EXPECT_EQ(r.lname, "W of MAN");
  EXPECT_EQ(r.wrinfo, "Note");
  EXPECT_EQ(r.stno, 1);
  EXPECT_EQ(DXINC5.NUMWR, 1);
  fresh();
  r = parse("xdisplay (all,c,COM) W(c) ;");
  EXPECT_EQ(r.dsobj, w);
  EXPECT_EQ(r.dshow, "a");
  EXPECT_EQ(r.wrhow, "?");
  EXPECT_EQ(r.stno, 1);
  EXPECT_EQ(numds, 1);
  fresh();
  r = parse("xwrite (ALLSETS) to file OUT ;");
  EXPECT_EQ(r.wrobj, 0);
  EXPECT_EQ(r.wrhead, "xXaS");
  EXPECT_EQ(r.stno, 2);
}

TEST_F(WriteStatementTest, FaultsOfTheHeadAndTheObject) {
  struct Case {
    std::string statement;
    std::string info;  // the explanation lines
  };
  const std::string mapping = " No ALL quantifiers are allowed when writing\n  values of a set mapping BY_ELEMENTS.\n";
  const std::string two_dims = " Writes only allowed from integer coefficients of at most 2 dimensions.\n";
  const std::vector<Case> cases = {
      {"xwrite (SET) (SET) REG to terminal ;", " Looking for a quantifier or a coefficient name.\n"},
      {"xdisplay (SET) REG ;", " Looking for a quantifier or a coefficient name.\n"},
      {"xwrite (ALLSET) V ;", " Expecting a WRITE qualifier SET/ALLSETS/BY_ELEMENTS.\n"},
      {"xwrite (SET x to terminal ;", " Expecting ')' to end WRITE qualifier SET.\n"},
      {"xwrite Q to terminal ;", " Unknown coefficient.\n"},
      {"xwrite P to terminal ;", " A variable must not occur here.\n"},
      {"xwrite (SET) ZZ to terminal ;", " Unknown set.\n"},
      {"xwrite (SET) UND to file XX ;", " The elements of this set have not been specified.\n Unknown logical file.\n"},
      {"xwrite (BY_ELEMENTS) W to file OUT header \"BE\" ;", " Only set mappings can be read/written BY_ELEMENTS.\n"},
      {"xwrite (BY_ELEMENTS) MU to file OUT header \"BE\" ;",
       " Elements of codomain set \"UND\" are not known.\n  Hence cannot read/write values of mapping BY_ELEMENTS.\n"},
      {"xwrite (all,c,COM) (BY_ELEMENTS) M(c) to file OUT header \"BE\" ;", mapping},
      {"xwrite (BY_ELEMENTS) M(\"food\") to file OUT header \"BE\" ;",
       " No arguments are allowed when writing\n  values of a set mapping BY_ELEMENTS.\n"},
      {"xwrite I3 to terminal ;", two_dims},
      {"xdisplay I3 ;", two_dims},
      {"xwrite NV to terminal ;",
       " Coefficient 'NV' cannot be written or displayed in an \"extra\"\n  statement since no values have been "
       "assigned to it.\n"},
      {"xwrite N to terminal ;",
       " Coefficient 'N' cannot be written or displayed in an \"extra\"\n  statement since it is not in memory.\n"},
      {"xwrite (all,c,COM) (SET) REG to terminal ;", " No quantifiers are allowed when writing a set.\n"},
      {"xwrite (all,c,COM) (ALLSETS) to file OUT ;", " No quantifiers are allowed when writing a set.\n"},
      {"xwrite E8 to terminal ;", " Cannot  write coefficients with more than 7 arguments.\n"},
      {"xdisplay E8 ;", " Cannot  display coefficients with more than 7 arguments.\n"},
      {"xwrite (all,c,COM: V(c,\"eu\") gt 0) W(c) to terminal ;", " Conditionals not allowed here.\n"},
      // An index over an unknown set ranges over no set: nothing more is said of it.
      {"xdisplay (all,c,NOSET) W(c) ;", " Unknown set.\n"},
      // The eighth quantifier ends the statement: its index is never active.
      {"xdisplay (all,a,COM)(all,b,COM)(all,c,COM)(all,d,COM)(all,e,COM)(all,f,COM)(all,g,COM)(all,h,COM) W(h) ;",
       " At most 7 ALL quantifiers are allowed in one statement.\n"},
  };
  // Each fault is reported through the information output and clears NOERRS, but err stays clear:
  // faults are reported, not returned.
  for (const Case& c : cases) {
    fresh();
    parse(c.statement);
    const std::string explained = info();
    // Only the start is compared for the conditional case, because its remaining text raises
    // further faults.
    if (c.statement.find("gt 0") != std::string::npos) {
      // The condition's text is read on as the object: more faults follow.
      EXPECT_THAT(explained, testing::StartsWith(c.info)) << c.statement;
    } else {
      EXPECT_EQ(explained, c.info) << c.statement;
    }
    // The tokens stop at the fault: the statement is never closed.
    EXPECT_EQ(records().find("XE"), std::string::npos) << c.statement;
    EXPECT_FALSE(PFLGL.NOERRS) << c.statement;
    EXPECT_FALSE(err.is_error()) << c.statement << err.view();
  }
}

TEST_F(WriteStatementTest, ASetAfterAQuantifierIsPutAsAnArgumentListObject) {
  parse("xwrite (all,c,COM) (SET) REG to terminal ;");
  // SET after a quantifier is not taken as a qualifier: REG is put as object C2 with an argument
  // list, and a syntax fault follows at column 26.
  EXPECT_EQ(records(), "XBWR;OALL;I1  ;S1  ;C2  ;");
  EXPECT_THAT(out(), HasSubstr(report("Syntax", 1, 26)));
}

TEST_F(WriteStatementTest, FaultsAreShownAtTheirPlace) {
  parse("xwrite (ALLSET) V ;");
  // Column 9 is the "A" of ALLSET, just after the "(".
  EXPECT_THAT(out(), HasSubstr(report("Syntax", 1, 9)));
  fresh();
  parse("xwrite (SET) UND to file XX ;");
  const std::string term = out();
  // Both faults are shown: UND at column 14 and the unknown file XX at column 26.
  EXPECT_THAT(term, HasSubstr(report("Semantic", 1, 14)));
  EXPECT_THAT(term, HasSubstr(report("Semantic", 1, 26)));
  // The ";" left after an offset sign ends the argument list there.
  fresh();
  parse("xdisplay (all,i,COM) W(i+ ;");
  // Column 27 is the ";" right after "i+ ".
  EXPECT_THAT(out(), HasSubstr(report("Syntax", 1, 27)));
  EXPECT_EQ(info(), " Index offsets [that is, index+integer or index-integer] are not allowed\n"
                    "  in a READ, WRITE, DISPLAY, nor on the LHS of a FORMULA(INITIAL).\n"
                    " Expecting an integer as part of intertemporal index.\n"
                    " Expecting ',' or ')' to end an argument.\n");
  EXPECT_FALSE(eot);
  // The faulty display is not counted.
  EXPECT_EQ(numds, 0);
}

// A GAMS file takes elements of listed sets; an element of a set known only
// when the program runs is refused where it stands.
TEST_F(WriteStatementTest, ElementsInAWriteToAGamsFile) {
  parse("xwrite V(\"food\",\"eu\") to file GMS ;");
  EXPECT_EQ(out() + info(), "");
  EXPECT_EQ(records(), "XBWR;C3  ;E1  ;S1  ;E2  ;S2  ;F4  ;XEWR;");
  fresh();
  parse("xwrite X(\"food\",\"r1\") to file GMS ;");
  // Column 17 is the opening quote of "r1", the element of run-time set RUN.
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, 17)));
  EXPECT_FALSE(err.is_error());
}

// The index-name table of the translation full: a new name ends the
// statement at the name; a name it holds is still taken.
TEST_F(WriteStatementTest, TheIndexNameTableFull) {
  // Fills all 100 slots with n1 to n100, so n7 is found but c is a new name.
  for (i4 k = 1; k <= 100; ++k) innames.ref()(static_cast<std::size_t>(k)) = "n" + std::to_string(k);
  nin = 100;
  parse("xdisplay (all,n7,COM)(all,c,COM) W(c) ;");
  // Column 27 is the index c; nin stays 100 and the display is not counted.
  EXPECT_THAT(out(), HasSubstr(report("Semantic", 1, 27)));
  EXPECT_EQ(info(), " At most 100 different index names are allowed in the extra statements.\n");
  EXPECT_EQ(nin, 100);
  EXPECT_EQ(numds, 0);
}

TEST_F(WriteStatementTest, ACoefficientWithOnlySomeValuesIsWrittenWithAWarning) {
  i4 before = 0;
  // The warning counter read before and after must rise by exactly one for SV's warning.
  KLWRN("hm", before);
  parse("xwrite SV to file OUT header \"SV\" ;");
  EXPECT_EQ(err, "W-Only some values assigned to coefficient in \"extra\" write/display");
  EXPECT_EQ(info(), " \n %%WARNING.  Only some values have been assigned to coefficient\n 'SV' which is being written "
                    "or displayed in an \"extra\" statement.\n \n");
  i4 after = 0;
  KLWRN("hm", after);
  EXPECT_EQ(after, before + 1);
  // The warning does not stop the statement: SV, coefficient 14, is put and closed, and NOERRS
  // stays true.
  EXPECT_EQ(records(), "XBWR;A14 ;F2  ;HSV ;L   ;XEWR;");
  EXPECT_TRUE(PFLGL.NOERRS);
}

TEST_F(WriteStatementTest, TheDestinationAndTheEnd) {
  struct Case {
    std::string statement;
    std::vector<std::pair<i4, std::string>> earlier;  // writes before it: file, header
    std::string info;
  };
  // With two earlier writes to OUT, this message appears once for each of them.
  const std::string allsets_after = " Cannot WRITE(ALLSETS) to this file since is\n  an earlier write to this same file.\n";
  const std::string elements =
      " Elements have not been specified for the set 'UND' over\n  which one of the arguments of the coefficient "
      "'UU' range.\n";
  const std::vector<Case> cases = {
      {"xwrite (ALLSETS) to terminal ;", {}, " Header Array file required here.\n Expecting 'FILE' or 'TERMINAL'.\n"},
      {"xwrite (ALLSETS) to file OUT ;", {{hout, "AAAA"}, {hout, "BBBB"}}, allsets_after + allsets_after},
      {"xwrite W to file OUT header \"WW\" ;", {{hout, "xXaS"}},
       " Cannot write again to this file since is an.\n  an earlier WRITE(ALLSETS) to this file.\n"},
      {"xwrite (all,c,COM) W(c) to file GMS ;", {}, " No ALL quantifiers are allowed in WRITEs to a GAMS file.\n"},
      {"xwrite UU to file GMS ;", {}, elements + elements},
      {"xwrite X(\"food\",\"r1\") to file GMS ;", {},
       " Elements of run-time sets are not allowed in WRITEs to a GAMS file.\n"},
      // A second write of all sets: its refusal alone, no header clash after it.
      {"xwrite (ALLSETS) to file OUT ;", {{hout, "xXaS"}}, allsets_after},
      {"xwrite W to file OUT header \"ABCD\" ;", {{hout, "abcd"}},
       " A previous WRITE statement writes to the\n  same header \"ABCD\" on this file 'OUT'.\n"
       " Header 'ABCD' has already been used on the WRITE file with\n  logical name 'OUT                 '.\n"},
      {"xdisplay W #One# #Two# ;", {},
       " More than one lot of information given.  All but the first are ignored.\n"},
      {"xdisplay W to ;", {}, " Expected information or ';'.\n"},
      {"xwrite (ALLSETS) to file OUT header \"X\" ;", {},
       " Expected labelling information or ';'.\n (Neither header nor long name allowed here.)\n"},
      {"xwrite W to terminal xyz ;", {}, " Expected information, ';' or 'LONGNAME'.\n"},
  };
  for (const Case& c : cases) {
    fresh();
    // Resets the write count so that only the case's listed earlier writes exist.
    DXINC5.NUMWR = 0;
    // The "xXaS" header marks an earlier ALLSETS write; any other header is an ordinary write.
    for (const auto& [file, header] : c.earlier) earlier_write(file, header);
    parse(c.statement);
    EXPECT_EQ(info(), c.info) << c.statement;
    EXPECT_FALSE(PFLGL.NOERRS) << c.statement;
    EXPECT_FALSE(eot) << c.statement;
  }
}

TEST_F(WriteStatementTest, EveryPrefixEndsInAReportOrTheStatementsTokens) {
  const std::vector<std::string> statements = {
      "xwrite (all,c,MAN)(all,r,REG) V(c,r) to file OUT header \"VM\" longname \"V of MAN\" #Note# ;",
      "xwrite (all,c,COM) V(c,\"eu\") to file OUT header \"VEU\" ;",
      "xwrite (BY_ELEMENTS) M to file OUT header \"MAP\" ;",
      "xwrite (set) REG to file OUT header \"SREG\" ;",
      "xwrite (ALLSETS) to file OUT #All# ;",
      "xwrite W to file TXT #Info# ;",
      "xdisplay (all,i,COM) W(i+1) #Shown# ;",
      "xdisplay V(\"food\",\"eu\") ;",
  };
  for (const std::string& statement : statements) {
    // Cuts start after the keyword. Each prefix is closed with " ;" and must parse without an
    // error return, read no further than the text's end and stay within the 50-record token list.
    for (std::size_t cut = statement.find(' ') + 1; cut < statement.size(); ++cut) {
      fresh();
      DXINC5.NUMWR = 0;
      numds = 0;
      const std::string prefix = statement.substr(0, cut) + " ;";
      parse(prefix);
      EXPECT_FALSE(err.is_error()) << prefix << " " << err.view();
      EXPECT_LE(QBSDI.RDCPOS, src.endpos) << prefix;
      EXPECT_LE(nrec, kRecords) << prefix;
    }
  }
}

TEST_F(WriteStatementTest, TheEndOfTheTextAndTheCounts) {
  // The text ends while the destination is read.
  WriteDisplayResults r = parse("xwrite W to");
  EXPECT_TRUE(eot);
  EXPECT_EQ(info(), " End of file reached while still processing statement.\n");
  EXPECT_EQ(DXINC5.NUMWR, 0);
  // A faulty write is counted at its ";"; the first information text is kept.
  fresh();
  // The faulty write is still counted at its ";" and keeps the first information text. Tokens stop
  // at XBWR, though wrfile records -1.
  r = parse("xwrite Q to terminal #First# #Second# ;");
  EXPECT_FALSE(eot);
  EXPECT_EQ(DXINC5.NUMWR, 1);
  EXPECT_EQ(r.stno, 1);
  EXPECT_EQ(r.wrinfo, "First");
  EXPECT_EQ(r.wrfile, -1);
  EXPECT_EQ(records(), "XBWR;");
  // After an earlier statement's fault nothing is put, but the statement is parsed.
  fresh();
  // After an earlier fault nothing is put (nrec stays 0), yet the display is parsed, counted and
  // given dshow "a".
  PFLGL.NOERRS = false;
  r = parse("xdisplay W ;");
  EXPECT_EQ(nrec, 0);
  EXPECT_EQ(numds, 1);
  EXPECT_EQ(r.dshow, "a");
  EXPECT_EQ(out() + info(), "");
}

}  // namespace
}  // namespace kel
