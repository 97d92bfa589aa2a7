// The statement records: every layout read back as written, the
// construction fields of set records, and the limits of the count fields.
#include "engine/auxiliary/statement_records.h"

#include "engine_fixture.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"

namespace kel {
namespace {

// SetUp opens this unit on a new records.exs for every test.
constexpr i4 kRecordUnit = 33;

class StatementRecords : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    o.form = rt::Form::Unformatted;
    ASSERT_EQ(rt::open(kRecordUnit, dir.file("records.exs"), o), rt::kOk);
  }
};

// One record of each layout is written in sequence and read back in the same order, since each
// reader takes the next record; the last read must reach end of file, so no record is left over.
TEST_F(StatementRecords, EveryLayoutReadsBackAsWritten) {
  SetRecord set;
  set.number = 8;
  set.name = "ACCOUNTS";
  set.maxsize = 10;
  set.SZST = "e";
  set.ELST = "U";
  set.first = 7;
  set.last = 6;
  set.ISCN = set.IECN = -110;
  // With ISCN and IECN both -110, construction becomes "u" and the operands come from first and
  // last, 7 and 6, as the reads below check.
  derive_set_construction(set);
  SubsetRecord sub{5, 7, 8, "n", 1, "PPOS", "INPUTS", "ACCOUNTS"};
  ComplementSubsetRecord comp{2, 9, {3, 4}, "NONMARGIN", "GOODS"};
  MappingRecord map{"c", 0, "MAPPING", 2, 3, 0};
  DescriptionRecord d;
  d.ACTP = "S";
  d.CSNO = 12;
  d.N = 2;
  d.sets = {2, 6};
  d.lfno = 1;
  d.header = "IINB";
  d.lnlen = 9;
  d.name = "IMPINT_B";
  d.READNO = 3;
  d.text = "heading";
  PartRecord part;
  part.IEINT = {0, 4};
  part.sets = {9, 6};
  part.NSSMAP = {1, 0};
  part.chain = {9};
  ASSERT_EQ(write_kind_record(kRecordUnit, {"wm", 140}), rt::kOk);
  ASSERT_EQ(write_set_record(kRecordUnit, set), rt::kOk);
  ASSERT_EQ(write_subset_record(kRecordUnit, sub), rt::kOk);
  ASSERT_EQ(write_complement_subset_record(kRecordUnit, comp), rt::kOk);
  ASSERT_EQ(write_mapping_record(kRecordUnit, map), rt::kOk);
  ASSERT_EQ(write_description_record(kRecordUnit, d), rt::kOk);
  ASSERT_EQ(write_long_name_record(kRecordUnit, "long name"), rt::kOk);
  // A long name written as this marker text is read back blank, as the check below shows.
  ASSERT_EQ(write_long_name_record(kRecordUnit, " % Blank long name %"), rt::kOk);
  ASSERT_EQ(write_part_record(kRecordUnit, "S", 2, part), rt::kOk);
  ASSERT_EQ(write_transfer_record(kRecordUnit, {" % r", 1, 2}), rt::kOk);
  ASSERT_EQ(rt::rewind(kRecordUnit), rt::kOk);

  KindRecord k;
  ASSERT_EQ(read_kind_record(kRecordUnit, k), rt::kOk);
  EXPECT_EQ(k.kind.view(), "wm");
  EXPECT_EQ(k.number, 140);
  SetRecord s2;
  ASSERT_EQ(read_set_record(kRecordUnit, s2), rt::kOk);
  EXPECT_EQ(s2.name.view(), set.name.view());
  EXPECT_EQ(s2.construction.view(), "u");
  EXPECT_EQ(s2.operand1, 7);
  EXPECT_EQ(s2.operand2, 6);
  SubsetRecord sub2;
  ASSERT_EQ(read_subset_record(kRecordUnit, sub2), rt::kOk);
  EXPECT_EQ(sub2.header.view(), "PPOS");
  EXPECT_EQ(sub2.big_name.view(), sub.big_name.view());
  ComplementSubsetRecord comp2;
  ASSERT_EQ(read_complement_subset_record(kRecordUnit, comp2), rt::kOk);
  EXPECT_EQ(comp2.chain, comp.chain);
  EXPECT_EQ(comp2.big_name.view(), comp.big_name.view());
  MappingRecord map2;
  ASSERT_EQ(read_mapping_record(kRecordUnit, map2), rt::kOk);
  EXPECT_EQ(map2.range, 3);
  DescriptionRecord d2;
  ASSERT_EQ(read_description_record(kRecordUnit, d2), rt::kOk);
  EXPECT_EQ(d2.sets, (std::array<i4, 7>{2, 6, 0, 0, 0, 0, 0}));
  EXPECT_EQ(d2.READNO, 3);
  EXPECT_EQ(trimmed(d2.text.view()), "heading");
  // lname starts with other text, so the check shows that the reader replaces it with the padded
  // long name.
  Text<70> lname("previous text");
  ASSERT_EQ(read_long_name_record(kRecordUnit, d2.lnlen, lname), rt::kOk);
  EXPECT_EQ(lname.view(), Text<70>("long name").view());
  ASSERT_EQ(read_long_name_record(kRecordUnit, 20, lname), rt::kOk);
  EXPECT_TRUE(lname.blank());  // a long name that is to stay blank
  PartRecord part2;
  ASSERT_EQ(read_part_record(kRecordUnit, "S", 2, part2), rt::kOk);
  EXPECT_EQ(part2.IEINT, part.IEINT);
  EXPECT_EQ(part2.chain, part.chain);
  TransferRecord tr;
  ASSERT_EQ(read_transfer_record(kRecordUnit, tr), rt::kOk);
  EXPECT_EQ(tr.header.view(), " % r");
  EXPECT_EQ(tr.to, 2);
  EXPECT_EQ(read_kind_record(kRecordUnit, k), rt::kEndOfFile);
}

// Equal codes from -100 to -140 give a construction letter and keep first as operand1. A code of
// -200 sets SETCND with a blank construction. Unequal codes, or zero, give a blank construction
// with operand1 0.
TEST_F(StatementRecords, ConstructionFollowsTheCodes) {
  struct Case {
    i4 iscn, iecn;
    std::string construction;
    bool setcnd;
    i4 operand1;
  };
  for (auto c : {Case{-100, -100, "c", false, 3}, {-110, -110, "u", false, 3}, {-112, -112, "u", false, 3},
                 {-120, -120, "i", false, 3}, {-130, -130, "=", false, 3}, {-140, -140, "p", false, 3},
                 {-200, -200, " ", true, 3}, {-100, -110, " ", false, 0}, {0, 0, " ", false, 0}}) {
    SetRecord r;
    r.first = 3;
    r.last = 4;
    r.ISCN = c.iscn;
    r.IECN = c.iecn;
    derive_set_construction(r);
    EXPECT_EQ(r.construction.view(), c.construction) << c.iscn;
    EXPECT_EQ(r.SETCND, c.setcnd) << c.iscn;
    EXPECT_EQ(r.operand1, c.operand1) << c.iscn;
  }
}

// Records whose counts go beyond the layout, and a negative long-name length, must be refused with
// kRecordFieldOutOfRange.
TEST_F(StatementRecords, CountsOutsideTheLayoutAreRefused) {
  {
    // Written field by field, because 61 subset maps is a count the part-record layout does not
    // accept.
    rt::RecordWriter w(kRecordUnit);  // a part record of form S with 61 subset maps
    w.put_text("    ").put_int(0).put_int(1).put_int(1).put_int(61);  // IEINT, set, NSSMAP, K
    for (int k = 0; k < 62; ++k) w.put_int(1);
    ASSERT_EQ(w.finish(), rt::kOk);
  }
  // The writer accepts a chain of 61, so the refusal comes only when the record is read.
  ComplementSubsetRecord comp{1, 2, std::vector<i4>(61, 1), "A", "B"};
  ASSERT_EQ(write_complement_subset_record(kRecordUnit, comp), rt::kOk);
  ASSERT_EQ(rt::rewind(kRecordUnit), rt::kOk);
  PartRecord part;
  EXPECT_EQ(read_part_record(kRecordUnit, "S", 1, part), kRecordFieldOutOfRange);
  EXPECT_EQ(read_part_record(kRecordUnit, "c", 8, part), kRecordFieldOutOfRange);
  ComplementSubsetRecord comp2;
  EXPECT_EQ(read_complement_subset_record(kRecordUnit, comp2), kRecordFieldOutOfRange);
  Text<70> lname;
  EXPECT_EQ(read_long_name_record(kRecordUnit, -1, lname), kRecordFieldOutOfRange);
}

}  // namespace
}  // namespace kel
