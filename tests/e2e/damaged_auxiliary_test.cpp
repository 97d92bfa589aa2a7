// Whole runs beside damaged Auxiliary files, written with the codec of the
// good ones: a statement group or a table changed before it is written. Each
// run names the damaged file and ends with "E-Incompatible Auxiliary files"
// and exit status 1, never with the internal-error notice.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/auxiliary/auxiliary_writer.h"
#include "main_job_fixture.h"
#include "platform/files.h"
#include "platform/status.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

using Groups = std::vector<StatementGroup>;
using Arrays = std::vector<TableArray>;

// The unit both Auxiliary files are opened on in turn; each write closes it before the next open,
// so the one number serves both.
constexpr i4 kWriteUnit = 61;

// The first group of a kind; with a set record, the first constructed set's.
StatementGroup& first(Groups& groups, std::string_view kind, bool constructed = false) {
  // std::get throws std::bad_variant_access if a group's first record is not a KindRecord; the
  // second record is read as a SetRecord only when a constructed set is asked for, since || stops
  // before it otherwise.
  for (StatementGroup& g : groups) {
    if (!text_eq(std::get<KindRecord>(g.records[0]).kind.view(), kind)) continue;
    if (!constructed || !std::get<SetRecord>(g.records[1]).construction.blank()) return g;
  }
  // With no match the test is marked failed but goes on, damaging the first group instead, so a
  // missing kind shows as a failure rather than an exception; groups must not be empty.
  ADD_FAILURE() << "no group " << kind;
  return groups.front();
}
KindRecord& kind_of(StatementGroup& g) { return std::get<KindRecord>(g.records[0]); }
// The second record of a group, as the record type the case expects; a group holding another type
// there throws std::bad_variant_access.
template <class Record>
Record& record_of(StatementGroup& g) {
  return std::get<Record>(g.records[1]);
}

// The first array whose header matches exactly; on no match it marks the test failed and returns
// the first array, like first.
TableArray& array_at(Arrays& arrays, std::string_view header) {
  for (TableArray& a : arrays)
    if (a.header == header) return a;
  ADD_FAILURE() << "no array " << header;
  return arrays.front();
}

class DamagedAuxiliaryRun : public MainJob {
 protected:
  // Writes the model's Auxiliary files beside the program, each changed first.
  void write_auxiliary_files(const std::function<void(StatementFileHead&, Groups&)>& ziz,
                             const std::function<void(Arrays&)>& vuv) {
    // Replace status means each case starts from the model's files plus its own change, never from
    // the damage a previous case wrote.
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    o.form = rt::Form::Unformatted;
    // Head and groups come from the model and are changed before write_statement_file sees them,
    // so the file is well-formed for the codec yet carries the damage.
    StatementFileHead head = statement_file_head(model);
    Groups groups = statement_groups(model);
    // An empty std::function leaves this file as the model gives it.
    if (ziz) ziz(head, groups);
    // ASSERT_* in this method returns only from it; the calling test still goes on to run the
    // program.
    ASSERT_EQ(rt::open(kWriteUnit, file("keldrovan.ziz"), o), rt::kOk);
    ASSERT_EQ(write_statement_file(head, model, groups, kWriteUnit), rt::kOk);
    ASSERT_EQ(rt::close(kWriteUnit), rt::kOk);
    Arrays arrays = table_arrays(model);
    if (vuv) vuv(arrays);
    ASSERT_EQ(rt::open(kWriteUnit, file("keldrovan.vuv"), o), rt::kOk);
    Text<70> err;
    // The table writer reports failure through err rather than a status; a non-blank err means the
    // damaged arrays were not written, and the case would test nothing.
    write_table_arrays(arrays, kWriteUnit, err);
    ASSERT_TRUE(err.blank()) << err.view();
    ASSERT_EQ(rt::close(kWriteUnit), rt::kOk);
  }
};

TEST_F(DamagedAuxiliaryRun, EveryFaultNamesTheDamagedFile) {
  struct Case {
    const char* what;
    std::function<void(StatementFileHead&, Groups&)> ziz;
    std::function<void(Arrays&)> vuv;
    const char* routine;  // the innermost trace line
  };
  // Each case sets either ziz or vuv, never both; which one is set decides the file the message
  // must name.
  const std::vector<Case> cases = {
      {"sets beyond the model's", [](StatementFileHead& h, Groups&) { h.bpnf.rec2[4] = 13; }, {}, "Main Program"},
      {"a set group of another kind", [](StatementFileHead&, Groups& g) { kind_of(first(g, "st")).kind = "ss"; }, {},
       "QGRSTI"},
      {"a set of another size bound",
       [](StatementFileHead&, Groups& g) { record_of<SetRecord>(first(g, "st")).maxsize += 1; }, {}, "QGST"},
      {"a constructed set of a set beyond the tables",
       [](StatementFileHead&, Groups& g) {
         // The first constructed set is taken, so derive_set_construction has a construction to
         // rebuild from the changed first.
         SetRecord& r = record_of<SetRecord>(first(g, "st", true));
         r.first = 99;
         derive_set_construction(r);
       },
       {}, "QGST"},
      {"a subset group of another kind", [](StatementFileHead&, Groups& g) { kind_of(first(g, "ss")).kind = "st"; },
       {}, "QGNISS"},
      {"a subset of another number",
       [](StatementFileHead&, Groups& g) { record_of<SubsetRecord>(first(g, "ss")).SSNO += 1; }, {}, "QGNISS"},
      {"a subset of another smaller set",
       [](StatementFileHead&, Groups& g) {
         // Making the small set the big one declares a set a subset of itself.
         SubsetRecord& r = record_of<SubsetRecord>(first(g, "ss"));
         r.small = r.big;
       },
       {}, "QGNISS"},
      {"a read of another kind", [](StatementFileHead&, Groups& g) { kind_of(first(g, "rd")).kind = "zz"; }, {},
       "SSSCRS"},
      {"a read of eight arguments",
       [](StatementFileHead&, Groups& g) { record_of<DescriptionRecord>(first(g, "rd")).N = 8; }, {}, "QGR3TI"},
      {"a read of no statement", [](StatementFileHead&, Groups& g) { kind_of(first(g, "rd")).number = 0; }, {},
       "QGSCRS"},
      {"a read kept on the work file",
       [](StatementFileHead&, Groups& g) { record_of<DescriptionRecord>(first(g, "rd")).notmem = true; }, {},
       "QGSCRS"},
      {"a write to a file of no known form",
       [](StatementFileHead&, Groups& g) { record_of<DescriptionRecord>(first(g, "wr")).form = "x"; }, {}, "QGSCRS"},
      {"a read of a file beyond the table",
       [](StatementFileHead&, Groups& g) { record_of<DescriptionRecord>(first(g, "rd")).lfno = 9; }, {}, "QGCFN"},
      {"arguments that do not add up", {}, [](Arrays& a) { array_at(a, "CNIN").ints[0] += 1; }, "QGRXT1"},
      {"an argument of no set", {}, [](Arrays& a) { array_at(a, "CSTN").ints[0] = 0; }, "QGRXT1"},
      {"a statement entry of no coefficient", {}, [](Arrays& a) { array_at(a, "CSRI").ints[0] = 99; }, "QGRXT1"},
      {"a coefficient of no type", {}, [](Arrays& a) { array_at(a, "CSTP").texts[0] = "x"; }, "QGRXT1"},
      {"a file neither old nor new", {}, [](Arrays& a) { array_at(a, "FLTP").texts[0] = "nuw"; }, "QGRXT1"},
      {"a code generation of neither kind", {}, [](Arrays& a) { array_at(a, "90CD").texts[0] = "x"; }, "QGCAXD"},
  };
  // SCOPED_TRACE labels every failure below with the case's description.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both files are rewritten for each case, so only this case's change is on disk.
    write_auxiliary_files(c.ziz, c.vuv);
    EXPECT_EQ(run(test::main_job_statements(model)), 1);
    // A case with a ziz change must name the statement file; a case with only a vuv change must
    // name the table file.
    const std::string damaged = file(c.ziz ? "keldrovan.ziz" : "keldrovan.vuv");
    // in_order requires these lines in this order; other terminal text may come between them.
    EXPECT_TRUE(in_order(terminal, {"%% The Auxiliary file '", damaged,
                                    "' is damaged or does not belong to this program.",
                                    std::string("(ERROR RETURN FROM ROUTINE: ") + c.routine + ")",
                                    "(E-Incompatible Auxiliary files)", "(The program terminated with an error.)"}))
        << terminal;
    // The internal-error notice must appear nowhere, not even after the expected lines.
    EXPECT_EQ(terminal.find("A fatal error has occurred"), std::string::npos) << terminal;
  }
}

// A text file's order reaches only the extra statements' writes to it, whose
// records the run writes itself: the order is checked when the file is loaded.
TEST_F(DamagedAuxiliaryRun, ATextFileOfNoKnownOrder) {
  std::string text = test::read_file(std::string(KEL_SOURCE_DIR) + "/tools/keldrovan.model");
  // OUTDATA becomes a text file, so the table FLTO carries an order entry that can be damaged.
  ASSERT_TRUE(test::replace_line(text, "file OUTDATA new", "file OUTDATA new text"));
  ASSERT_TRUE(use_variant(text));
  // Later calls use the variant: write_auxiliary_files writes its Auxiliary files and the run
  // reads its statements.
  model = variant;
  // The changed entry is reached only through the xwrite to OUTDATA appended below, so the fault
  // surfaces in QGRXT1 when the tables are loaded.
  write_auxiliary_files({}, [](Arrays& a) { array_at(a, "FLTO").texts[1] = "xyz"; });
  EXPECT_EQ(run(test::main_job_statements(model) + "xwrite VDM to file OUTDATA ;\n"), 1);
  EXPECT_TRUE(in_order(terminal, {"%% The Auxiliary file '", file("keldrovan.vuv"),
                                  "' is damaged or does not belong to this program.",
                                  "(ERROR RETURN FROM ROUTINE: QGRXT1)", "(E-Incompatible Auxiliary files)",
                                  "(The program terminated with an error.)"}))
      << terminal;
  EXPECT_EQ(terminal.find("A fatal error has occurred"), std::string::npos) << terminal;
}

}  // namespace
}  // namespace kel

