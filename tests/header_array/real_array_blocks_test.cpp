// Data records of real arrays: blocking, direct access, and the readers'
// refusal of records that do not describe the array.
#include "header_array/real_array_blocks.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>
#include <vector>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"
#include "real_array_fixture.h"

namespace kel::test {
namespace {

using I7 = std::array<i4, 7>;

// Product of the seven sizes in 64 bits, so large arrays stay exact. Any zero size gives 0.
std::int64_t volume(const I7& s) {
  std::int64_t n = 1;
  for (i4 v : s) n *= v;
  return n;
}


class Blocks : public RealArrayTest {
 protected:
  // Writes all of an array of these sizes, values 1, 2, ... first index fastest.
  void write_whole(const I7& s, std::string_view access = "seq", i4 irec = 0) {
    // WR7RM gets the array sizes as the part sizes with every start at 1, so the whole array is
    // written. The budget is 8000, and irec is used for direct access.
    const auto v = counting(static_cast<std::size_t>(volume(s)));
    WR7RM(kUnit, access, "    ", irec, s[0], s[1], s[2], s[3], s[4], s[5], s[6], v, 1, 1, 1, 1, 1, 1, 1, s[0], s[1],
          s[2], s[3], s[4], s[5], s[6], 8000, err);
  }
  // RD7RM of the file a.bin into a 10 x 10 array of zeros from (first1, first2).
  std::vector<float> read_into_10_by_10(i4 first1, i4 first2, I7& f) {
    open_old("a.bin");
    std::vector<float> b(100, 0.0f);
    // The target array is 10 x 10 with the remaining sizes 1, and the read starts at (first1,
    // first2). The sizes found on the file land in f.
    RD7RM(kUnit, "seq", "    ", 0, 10, 10, 1, 1, 1, 1, 1, b, first1, first2, 1, 1, 1, 1, 1, f[0], f[1], f[2], f[3], f[4],
          f[5], f[6], err);
    return b;
  }
  // RD7RB1 of the file a.bin into work from position 1.
  std::vector<float> read_back(std::size_t room, I7& found) {
    open_old("a.bin");
    // Slots the reader leaves untouched keep -7.
    std::vector<float> work(room, -7.0f);
    RD7RB1(kUnit, "    ", static_cast<i4>(room), work, 1, found[0], found[1], found[2], found[3], found[4], found[5],
           found[6], err);
    return work;
  }
};

// The blocks of the records written: the dimensions record's count, then per
// block its 14 bounds; every values record is checked against its bounds.
struct BlockingCase {
  // The array's sizes, one per dimension.
  I7 size;
  // Total records of the array as the dimensions record counts them, itself included.
  i4 nrec;
  // First and last index for each of the seven dimensions.
  std::vector<std::array<i4, 14>> bounds;
};

TEST_F(Blocks, SplitsIntoTheLargestBlocksThatFitAndCountsRecordsDown) {
  // A values record holds at most 7996 values here. Slices of 30 x 40 = 1200 go 6 at a time
  // (7200), since 7 would need 8400. 20000 x 2 splits each column at rows 7996 and 15992. Slices
  // of 10 x 300 = 3000 go two at a time. Of the zero-volume arrays, (5, 0) gets one empty block
  // and (8000, 0) gets none.
  const std::vector<BlockingCase> cases = {
      {{30, 40, 10, 1, 1, 1, 1}, 5, {{1, 30, 1, 40, 1, 6, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 30, 1, 40, 7, 10, 1, 1, 1, 1, 1, 1, 1, 1}}},
      {{20000, 2, 1, 1, 1, 1, 1},
       13,
       {{1, 7996, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {7997, 15992, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {15993, 20000, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {1, 7996, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {7997, 15992, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
        {15993, 20000, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}},
      {{10, 300, 1, 1, 1, 1, 4}, 5, {{1, 10, 1, 300, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, {1, 10, 1, 300, 1, 1, 1, 1, 1, 1, 1, 1, 3, 4}}},
      {{3, 4, 1, 1, 1, 1, 1}, 3, {{1, 3, 1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}},
      {{2, 3, 2, 2, 1, 1, 1}, 3, {{1, 2, 1, 3, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1}}},
      {{5, 0, 1, 1, 1, 1, 1}, 3, {{1, 5, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}}},
      {{8000, 0, 1, 1, 1, 1, 1}, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.size));
    err = " ";
    open_new("a.bin");
    write_whole(c.size);
    ASSERT_TRUE(err.blank()) << err.str();
    rt::close(kUnit);

    const auto recs = records_of(read_file(dir.file("a.bin")));
    ASSERT_EQ(recs.size(), c.nrec);
    EXPECT_EQ(recs[0].substr(0, 4), "    ");
    // After four blanks, the dimensions record holds the record count, 7, and the seven sizes.
    EXPECT_EQ(ints_at(recs[0], 4, 9), (std::vector<i4>{c.nrec, 7, c.size[0], c.size[1], c.size[2], c.size[3],
                                                       c.size[4], c.size[5], c.size[6]}));
    ASSERT_EQ(recs.size(), 1 + 2 * c.bounds.size());
    for (std::size_t b = 0; b < c.bounds.size(); ++b) {
      const std::string& br = recs[1 + 2 * b];
      const std::string& vr = recs[2 + 2 * b];
      // Counts fall by one per record. The bounds record of block b carries nrec - 1 - 2b and its
      // values record nrec - 2 - 2b; for nrec 5 that gives 4, 3, 2, 1.
      EXPECT_EQ(int_at(br, 4), c.nrec - 1 - 2 * static_cast<i4>(b));
      EXPECT_EQ(int_at(vr, 4), c.nrec - 2 - 2 * static_cast<i4>(b));
      const auto got = ints_at(br, 8, 14);
      EXPECT_TRUE(std::equal(got.begin(), got.end(), c.bounds[b].begin()));
      // The values of the box, first index fastest, each its position in the whole array.
      std::vector<float> want;
      const auto& k = c.bounds[b];
      for (i4 i7 = k[12]; i7 <= k[13]; ++i7)
        for (i4 i6 = k[10]; i6 <= k[11]; ++i6)
          for (i4 i5 = k[8]; i5 <= k[9]; ++i5)
            for (i4 i4_ = k[6]; i4_ <= k[7]; ++i4_)
              for (i4 i3 = k[4]; i3 <= k[5]; ++i3)
                for (i4 i2 = k[2]; i2 <= k[3]; ++i2)
                  for (i4 i1 = k[0]; i1 <= k[1]; ++i1) {
                    const I7 ix{i1, i2, i3, i4_, i5, i6, i7};
                    std::int64_t lin = 0, stride = 1;
                    // Column-major linear index with the first index fastest. In a 30 x 40 x 10
                    // array, (2, 1, 7) gives 1 + 6 * 1200 = 7201, so its value is 7202.
                    for (int d = 0; d < 7; ++d) lin += (ix[d] - 1) * stride, stride *= c.size[d];
                    want.push_back(static_cast<float>(lin + 1));
                  }
      // A values record is 4 lead bytes, a count, then 4 bytes per value.
      ASSERT_EQ(vr.size(), 8 + 4 * want.size());
      for (std::size_t j = 0; j < want.size(); ++j) ASSERT_EQ(real_at(vr, 8 + 4 * j), want[j]);
    }

    I7 found{};
    const auto n = static_cast<std::size_t>(volume(c.size));
    // One slot more than needed, so work[n] must keep its -7.
    const auto work = read_back(n + 1, found);
    ASSERT_TRUE(err.blank()) << err.str();
    EXPECT_EQ(found, c.size);
    const auto v = counting(n);
    EXPECT_TRUE(std::equal(v.begin(), v.end(), work.begin()));
    EXPECT_EQ(work[n], -7.0f);
    rt::close(kUnit);
  }
}

TEST_F(Blocks, WritesAPartAndReadsItIntoAPartLeavingTheRestAlone) {
  // Part rows 2..4, columns 5..8 of a 10 x 10 array.
  const auto a = counting(100);
  open_new("a.bin");
  // Starts (2, 5) with sizes (3, 4) select rows 2..4 and columns 5..8.
  WR7RM(kUnit, "seq", "    ", 0, 10, 10, 1, 1, 1, 1, 1, a, 2, 5, 1, 1, 1, 1, 1, 3, 4, 1, 1, 1, 1, 1, 8000, err);
  ASSERT_TRUE(err.blank());
  rt::close(kUnit);

  I7 f{};
  const auto b = read_into_10_by_10(2, 5, f);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(f, (I7{3, 4, 1, 1, 1, 1, 1}));
  for (int c = 1; c <= 10; ++c)
    for (int r = 1; r <= 10; ++r) {
      const bool inside = r >= 2 && r <= 4 && c >= 5 && c <= 8;
      EXPECT_EQ(b[(c - 1) * 10 + r - 1], inside ? a[(c - 1) * 10 + r - 1] : 0.0f) << r << "," << c;
    }
}

TEST_F(Blocks, DirectAccessBlocksFromAGivenRecordReadBackWithTheirSizes) {
  // Each direct record is 31980 bytes long.
  open_direct("d.bin", 4 * 8000 - 20);
  write_whole({100, 100, 1, 1, 1, 1, 1}, "dir", 10);
  ASSERT_TRUE(err.blank()) << err.str();

  std::vector<i4> head(15);
  // Direct records have no leading text. The dimensions record at 10 starts with count 3, for
  // itself and two blocks.
  ASSERT_EQ(rt::read_direct(kUnit, 10, head.data(), 36), rt::kOk);
  EXPECT_EQ(std::vector<i4>(head.begin(), head.begin() + 9), (std::vector<i4>{3, 7, 100, 100, 1, 1, 1, 1, 1}));
  ASSERT_EQ(rt::read_direct(kUnit, 11, head.data(), 60), rt::kOk);
  // A block record holds its count, its 14 bounds, and its values in the same record. Columns
  // 1..79 give 7900 values, taking 60 + 31600 = 31660 bytes; 80 columns would need 32060, more
  // than 31980.
  EXPECT_EQ(head, (std::vector<i4>{2, 1, 100, 1, 79, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  ASSERT_EQ(rt::read_direct(kUnit, 12, head.data(), 60), rt::kOk);
  EXPECT_EQ(head, (std::vector<i4>{1, 1, 100, 80, 100, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));

  std::vector<float> b(10000, 0.0f);
  R7RDC(kUnit, 10, 100, 100, 1, 1, 1, 1, 1, b, 1, 1, 1, 1, 1, 1, 1, 100, 100, 1, 1, 1, 1, 1, err);
  ASSERT_TRUE(err.blank()) << err.str();
  EXPECT_EQ(b, counting(10000));

  // Other expected sizes: the values are placed, then the sizes are refused.
  std::fill(b.begin(), b.end(), 0.0f);
  // The sizes expected (100 x 99) differ from those on the file.
  R7RDC(kUnit, 10, 100, 100, 1, 1, 1, 1, 1, b, 1, 1, 1, 1, 1, 1, 1, 100, 99, 1, 1, 1, 1, 1, err);
  EXPECT_EQ(err.view().substr(0, 24), "E-Sizes not as expected ");
  // The values are stored before the size refusal, so the last one is in place.
  EXPECT_EQ(b[9999], 10000.0f);

  // A dimensions record beyond the file's end names the record.
  err = " ";
  // Record 13 lies past records 10..12, the only ones written.
  R7RDC(kUnit, 13, 100, 100, 1, 1, 1, 1, 1, b, 1, 1, 1, 1, 1, 1, 1, 100, 100, 1, 1, 1, 1, 1, err);
  EXPECT_EQ(error(), "E--READ ERROR");
  const std::string out = term.take();
  EXPECT_NE(out.find("  \n   **STOP since error during read from unit number 21.\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Reading record number 13."), std::string::npos);
}

TEST_F(Blocks, AnArrayWithoutBlocksEndsAtItsDimensionsRecord) {
  // Written by WR7RM itself for sizes (8000, 0): the next array's header
  // record must not be taken for a bounds record.
  open_new("a.bin");
  write_whole({8000, 0, 1, 1, 1, 1, 1});
  // The readers must stop before this record.
  rt::RecordWriter(kUnit).put_text("NEXT").finish();
  rt::close(kUnit);
  // After either reader returns, the next record read must be NEXT.
  for (bool into_work : {false, true}) {
    open_old("a.bin");
    std::vector<float> b(4, -7.0f);
    I7 f{};
    if (into_work)
      RD7RB1(kUnit, "    ", 4, b, 1, f[0], f[1], f[2], f[3], f[4], f[5], f[6], err);
    else
      RD7RM(kUnit, "seq", "    ", 0, 8000, 1, 1, 1, 1, 1, 1, b, 1, 1, 1, 1, 1, 1, 1, f[0], f[1], f[2], f[3], f[4],
            f[5], f[6], err);
    EXPECT_TRUE(err.blank()) << err.str();
    EXPECT_EQ(f, (I7{8000, 0, 1, 1, 1, 1, 1}));
    Text<4> next;
    rt::RecordReader r(kUnit);
    r.get_text(next);
    EXPECT_EQ(next.view(), "NEXT");
    rt::close(kUnit);
  }
}

// A 3 x 4 array as records: dimensions, bounds, values.
std::vector<Rec> three_by_four(i4 dims_nrec, std::array<i4, 14> bounds, std::size_t nvalues, i4 ndim = 7) {
  Rec d;
  // Dimensions record: blanks, the count dims_nrec, ndim, then sizes 3 and 4 followed by 1s. With
  // arguments (3, kWhole, 12) the three records form a valid 3 x 4 array.
  d.text("    ").i4v(dims_nrec).i4v(ndim);
  for (i4 k = 0; k < ndim; ++k) d.i4v(k == 0 ? 3 : k == 1 ? 4 : 1);
  Rec b;
  b.text("    ").i4v(2);
  for (i4 x : bounds) b.i4v(x);
  Rec v;
  reals(v.text("    ").i4v(1), counting(nvalues));
  return {d, b, v};
}

constexpr std::array<i4, 14> kWhole{1, 3, 1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

TEST_F(Blocks, RefusesBlocksOutsideTheArrayOrOfAnotherVolumeBeforeStoring) {
  struct Case {
    const char* what;
    std::vector<Rec> recs;
    const char* text;
  };
  // Each case spoils one thing. "last above size" has dimension 2 ending at 5 of 4, and "bounds
  // beyond a size of 1" has dimension 7 at 2..2. "no blocks for 12 values" has a dimensions count
  // of 1, meaning no records follow. The last two give 3 or 8 sizes instead of 7.
  const std::vector<Case> cases = {
      {"last above size", three_by_four(3, {1, 3, 1, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 15), "E-Block bounds not as expected"},
      {"first below 1", three_by_four(3, {0, 3, 1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 16), "E-Block bounds not as expected"},
      {"first above last", three_by_four(3, {3, 2, 1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0), "E-Block bounds not as expected"},
      {"bounds beyond a size of 1", three_by_four(3, {1, 3, 1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2}, 12), "E-Block bounds not as expected"},
      {"values short", three_by_four(3, kWhole, 11), "E-Values record not as expected"},
      {"values long", three_by_four(3, kWhole, 13), "E-Values record not as expected"},
      {"no blocks for 12 values", three_by_four(1, kWhole, 12), "E-Blocks not as expected"},
      {"three sizes", three_by_four(3, kWhole, 12, 3), "E-UNEXPECTED SIZE OF DATA"},
      {"eight sizes", three_by_four(3, kWhole, 12, 8), "E-UNEXPECTED SIZE OF DATA"},
  };
  for (const auto& c : cases) {
    for (bool into_work : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (into_work ? " RD7RB1" : " RD7RM"));
      write_file(dir.file("a.bin"), frame(c.recs));
      open_old("a.bin");
      err = " ";
      // Both readers have room for 40 values: RD7RM gets a 4 x 10 target and RD7RB1 gets 40 slots.
      std::vector<float> b(40, -7.0f);
      I7 f{};
      if (into_work)
        RD7RB1(kUnit, "    ", 40, b, 1, f[0], f[1], f[2], f[3], f[4], f[5], f[6], err);
      else
        RD7RM(kUnit, "seq", "    ", 0, 4, 10, 1, 1, 1, 1, 1, b, 1, 1, 1, 1, 1, 1, 1, f[0], f[1], f[2], f[3], f[4], f[5],
              f[6], err);
      EXPECT_EQ(error(), c.text);
      // Every refusal comes before any value is stored.
      EXPECT_EQ(std::count(b.begin(), b.end(), -7.0f), 40) << "nothing stored";
      rt::close(kUnit);
    }
  }
  term.take();
}

TEST_F(Blocks, CountsLeadingTextAccessAndBudgetAreChecked) {
  // Three blocks whose second bounds record counts 5 instead of 4.
  open_new("a.bin");
  // 20000 x 1 makes three blocks (1..7996, 7997..15992, 15993..20000), giving 7 records counted 7
  // down to 1.
  write_whole({20000, 1, 1, 1, 1, 1, 1});
  rt::close(kUnit);
  auto recs = records_of(read_file(dir.file("a.bin")));
  ASSERT_EQ(recs.size(), 7u);
  EXPECT_EQ(int_at(recs[0], 4), 7);
  std::vector<Rec> bad;
  for (std::size_t k = 0; k < recs.size(); ++k) {
    // recs[3] is the second bounds record, whose count should be 4.
    if (k == 3) std::memcpy(recs[k].data() + 4, "\x05\0\0\0", 4);
    // The bytes are wrapped unchanged as record bodies, so frame adds the record framing again.
    bad.push_back(Rec().text(recs[k]));
  }
  write_file(dir.file("a.bin"), frame(bad));
  I7 f{};
  read_back(20001, f);
  // The file is damaged, not the program: its report, no internal-error notice.
  EXPECT_EQ(error(), "E-UNEXPECTED SIZE OF DATA");
  const std::string out = term.take();
  EXPECT_NE(out.find("is damaged: its records do"), std::string::npos) << out;
  EXPECT_EQ(out.find("A fatal error has occurred"), std::string::npos) << out;
  rt::close(kUnit);

  err = " ";
  // The dimensions record leads with "xxxx" instead of blanks.
  write_file(dir.file("a.bin"), frame({ints(Rec().text("xxxx"), {1, 7, 1, 1, 1, 1, 1, 1, 1})}));
  read_back(2, f);
  EXPECT_EQ(error(), "E-Expected blanks not found");
  rt::close(kUnit);

  err = " ";
  // A file with no records at all.
  write_file(dir.file("a.bin"), frame({}));
  read_back(2, f);
  EXPECT_EQ(error(), "E--END OF FILE DURING READ");
  rt::close(kUnit);

  // Writer refusals; the last is a part reaching beyond the caller's array.
  struct Refusal {
    const char* access;
    i4 size1, mmrecl;
    const char* text;
  };
  const std::vector<float> one{1.0f};
  // The access text is compared exactly, so "Seq" is refused. A budget of 4 for sequential access
  // and 20 for direct access are too small. size1 2 makes the part reach beyond the caller's
  // one-element array.
  for (const Refusal& c : {Refusal{"Seq", 1, 8000, "E-Unexpected access type"}, Refusal{"seq", 1, 4, "E-MMRECL too small"},
                           Refusal{"dir", 1, 20, "E-MMRECL too small"}, Refusal{"seq", 2, 8000, "E-Unexpected array size"}}) {
    err = " ";
    WR7RM(kUnit, c.access, "    ", 1, 1, 1, 1, 1, 1, 1, 1, one, 1, 1, 1, 1, 1, 1, 1, c.size1, 1, 1, 1, 1, 1, 1, c.mmrecl,
          err);
    EXPECT_EQ(error(), c.text);
  }
  term.take();
}

TEST_F(Blocks, ArraysWithoutRoomAreRefusedWithTheirPositionsAndSizes) {
  open_new("a.bin");
  write_whole({3, 4, 1, 1, 1, 1, 1});
  rt::close(kUnit);
  I7 f{};
  // Starting at row 9, 3 rows need rows 9..11 of a 10-row array.
  read_into_10_by_10(9, 5, f);
  EXPECT_EQ(error(), "E-Not enough room in array");
  const std::string out = term.take();
  // The message opens with a blank line of its own.
  EXPECT_EQ(out.rfind("  \n  Not enough room in array to read data.\n", 0), 0u) << out;
  EXPECT_NE(out.find("Start at positions:       9      5      1      1      1      1      1."), std::string::npos);
  EXPECT_NE(out.find("Data size is:       3      4      1      1      1      1      1."), std::string::npos);
  EXPECT_NE(out.find("Array size is:      10     10      1      1      1      1      1."), std::string::npos);
  rt::close(kUnit);

  err = " ";
  // 11 slots cannot hold the 12 values.
  read_back(11, f);
  EXPECT_EQ(error(), "E-Not enough room in array");
  const std::string out2 = term.take();
  EXPECT_EQ(out2.rfind("  \n  Not enough room in array to read data.\n", 0), 0u) << out2;
  EXPECT_NE(out2.find("Start at position 1."), std::string::npos);
  EXPECT_NE(out2.find("Array size is 11."), std::string::npos);
}

TEST_F(Blocks, AFailedWriteIsReportedAsAWriteError) {
  open_new("a.bin");
  // The second write, the first bounds record after the dimensions record, fails.
  rt::arm_fault(rt::FaultOp::Write, kUnit, 2, 28);
  write_whole({3, 4, 1, 1, 1, 1, 1});
  EXPECT_EQ(error(), "E-WRITE ERROR");
  EXPECT_NE(term.take().find("(ERROR RETURN FROM ROUTINE: WR7RM)"), std::string::npos);
}

}  // namespace
}  // namespace kel::test
