/*
 * Tests the integer and real matrix routines of the header-array layer against the records they
 * write and read. A written array is a header record, a description record and one or more data
 * records. Each data record carries a count of records still to come, the matrix sizes and the row
 * and column bounds of its block, followed by the values column by column. Readers are checked on
 * files the writers made, on files built by hand with frame and int_block, and on damaged files. A
 * damaged file must give the expected error text and leave memory outside the target unchanged.
 */
#include <functional>
#include <numeric>

#include "ha_fixture.h"
#include "header_array/matrix_read.h"
#include "header_array/matrix_write.h"

namespace kel::test {
namespace {

using MatrixTest = HaTest;

// Expected prefix fields of one data record: the count of records still to come, which is 1 on the
// last, then the block's row range r1..r2 and column range c1..c2.
struct Block {
  std::int32_t to_come, r1, r2, c1, c2;
};

TEST_F(MatrixTest, IntegerMatricesAreSplitIntoRecordsAndReadBack) {
  struct Case {
    std::int32_t nrows, ncols;
    std::vector<Block> blocks;
  };
  // A data record holds at most 7991 values here. A 10000 x 2 matrix splits each column at row
  // 7991. A 3 x 5000 matrix takes 2663 whole columns (7989 values), since 2664 columns would need
  // 7992. An empty matrix still gets one data record, whose bounds run 1..0.
  const std::vector<Case> cases = {
      {10000, 2, {{4, 1, 7991, 1, 1}, {3, 7992, 10000, 1, 1}, {2, 1, 7991, 2, 2}, {1, 7992, 10000, 2, 2}}},
      {3, 5000, {{2, 1, 3, 1, 2663}, {1, 1, 3, 2664, 5000}}},
      {0, 7, {{1, 1, 0, 1, 7}}},
      {5, 0, {{1, 1, 5, 1, 0}}},
      {7991, 2, {{2, 1, 7991, 1, 1}, {1, 1, 7991, 2, 2}}},
      {7992, 1, {{2, 1, 7991, 1, 1}, {1, 7992, 7992, 1, 1}}},
      {4, 3, {{1, 1, 4, 1, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.nrows << " x " << c.ncols);
    // The matrix lies in the vector from position 3.
    const std::int32_t n = c.nrows * c.ncols;
    // vec[0] is -1 and vec[1] is 0, so element (1, 1) at position 3 is vec[2] = 1. Matrix values
    // run 1..n and differ from everything stored before them.
    std::vector<std::int32_t> vec(static_cast<std::size_t>(n) + 2);
    std::iota(vec.begin(), vec.end(), -1);
    // Column-major with the matrix at vector position 3: for nrows 4, element (2, 3) is vec[2 + 8
    // + 1] = vec[11] = 10.
    auto value = [&](std::int32_t i, std::int32_t j) { return vec[static_cast<std::size_t>(2 + (j - 1) * c.nrows + i - 1)]; };
    open_new("m.har");
    Text<70> err;
    PUTIV(kUnit, "MATX", vec, static_cast<std::int32_t>(vec.size()), 3, c.nrows, c.ncols, "integers", err);
    ASSERT_TRUE(err.blank()) << err.view();
    const auto recs = close_and_read("m.har");
    // The header record, the description record, then one record per block.
    ASSERT_EQ(recs.size(), 2 + c.blocks.size());
    EXPECT_EQ(recs[0], "MATX");
    // The description opens with four blanks and "2IFULL". At byte 80 it holds the dimension count
    // 2, then the rows and the columns.
    EXPECT_EQ(recs[1].substr(0, 10), "    2IFULL");
    EXPECT_EQ(int_at(recs[1], 80), 2);
    EXPECT_EQ(int_at(recs[1], 84), c.nrows);
    EXPECT_EQ(int_at(recs[1], 88), c.ncols);
    for (std::size_t b = 0; b < c.blocks.size(); ++b) {
      const Block& k = c.blocks[b];
      const std::string& rec = recs[b + 2];
      const std::int32_t rows = k.r2 - k.r1 + 1;
      const std::int32_t cols = k.c2 - k.c1 + 1;
      // An empty range such as rows 1..0 gives 0 values, so the record is only its 32-byte prefix:
      // four blanks and seven integers.
      const std::size_t count = rows > 0 && cols > 0 ? static_cast<std::size_t>(rows * cols) : 0;
      ASSERT_EQ(rec.size(), 32 + 4 * count) << b;
      EXPECT_EQ(rec.substr(0, 4), "    ");
      const std::vector<std::int32_t> fields{int_at(rec, 4), int_at(rec, 8), int_at(rec, 12), int_at(rec, 16),
                                             int_at(rec, 20), int_at(rec, 24), int_at(rec, 28)};
      EXPECT_EQ(fields, (std::vector<std::int32_t>{k.to_come, c.nrows, c.ncols, k.r1, k.r2, k.c1, k.c2})) << b;
      std::size_t off = 32;
      // Within a block the values run column by column, matching value(i, j).
      for (std::int32_t j = k.c1; j <= k.c2 && count > 0; ++j)
        for (std::int32_t i = k.r1; i <= k.r2; ++i, off += 4) ASSERT_EQ(int_at(rec, off), value(i, j));
    }

    // Into a vector from position 2, sizes from the file.
    open_unit("m.har", rt::OpenStatus::Old);
    // Reading from position 2 may fill only back[1]..back[n], so the 99 at each end must survive.
    std::vector<std::int32_t> back(static_cast<std::size_t>(n) + 2, 99);
    std::int32_t rows = -1;
    std::int32_t cols = -1;
    Text<70> lname;
    // The header is asked for in lower case, yet the MATX written above is found.
    GETIVN(kUnit, "matx", back, static_cast<std::int32_t>(back.size()), 2, rows, cols, lname, err);
    ASSERT_TRUE(err.blank()) << err.view();
    EXPECT_EQ(rows, c.nrows);
    EXPECT_EQ(cols, c.ncols);
    EXPECT_EQ(back.front(), 99);
    EXPECT_EQ(back.back(), 99);
    EXPECT_TRUE(std::equal(back.begin() + 1, back.end() - 1, vec.begin() + 2));

    // Into a block of a larger matrix, from row 2 and column 3.
    const std::int32_t dim1 = c.nrows + 2;
    const std::int32_t dim2 = c.ncols + 3;
    // Starting at row 2 and column 3 leaves row 1 and the last row unread, and columns 1, 2 and
    // the last column unread.
    std::vector<std::int32_t> mat(static_cast<std::size_t>(dim1 * dim2), 77);
    GETISC(kUnit, "MATX", mat, dim1, dim2, 2, 3, c.nrows, c.ncols, lname, err);
    ASSERT_TRUE(err.blank()) << err.view();
    std::int64_t untouched = 0;
    for (std::int32_t j = 1; j <= dim2; ++j)
      for (std::int32_t i = 1; i <= dim1; ++i) {
        const std::int32_t got = mat[static_cast<std::size_t>((j - 1) * dim1 + i - 1)];
        const bool inside = i >= 2 && i <= c.nrows + 1 && j >= 3 && j <= c.ncols + 2;
        if (inside) {
          ASSERT_EQ(got, value(i - 1, j - 2));
        } else {
          untouched += got == 77;
        }
      }
    // Every element outside the read block must still hold 77. The count is kept in 64 bits.
    EXPECT_EQ(untouched, std::int64_t{dim1} * dim2 - std::int64_t{c.nrows} * c.ncols);
    rt::close(kUnit);
    // Takes the terminal text of this case so it does not carry into the next one.
    term.take();
  }
}

TEST_F(MatrixTest, RealMatricesAndPartsOfIntegerArrays) {
  // A real 2 x 3 matrix: written, then its data records read into a vector.
  const std::vector<float> reals{0.5f, -1.25f, 3.0f, 1e30f, -0.0f, 7.75f};
  open_new("r.har");
  Text<70> err;
  PUTRV(kUnit, "REAL", reals, 6, 1, 2, 3, "reals", err);
  ASSERT_TRUE(err.blank()) << err.view();
  const auto recs = close_and_read("r.har");
  ASSERT_EQ(recs.size(), 3u);
  // The type field at bytes 4..5 of the description is "2R" for a two-dimensional real matrix.
  EXPECT_EQ(recs[1].substr(4, 2), "2R");
  open_unit("r.har", rt::OpenStatus::Old);
  // Skipping the header and description records leaves XR2R1B positioned at the single data
  // record.
  rt::skip_record(kUnit);
  rt::skip_record(kUnit);
  std::vector<float> back(6);
  std::int32_t rows = 0;
  std::int32_t cols = 0;
  Text<4> leadrd;
  XR2R1B(kUnit, 6, back, 1, rows, cols, "    ", leadrd, err);
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(back, reals);
  // A result of 23 means 2 rows and 3 columns.
  EXPECT_EQ(rows * 10 + cols, 23);
  rt::close(kUnit);

  // The 2 x 2 part from row 2, column 3 of a 4 x 5 integer array, written as
  // an array of its own, read back into a 3 x 3 array at (2, 2).
  std::vector<std::int32_t> imat(20);
  std::iota(imat.begin(), imat.end(), 1);  // element (i, j) is i + 4 (j - 1)
  open_new("p.har");
  // PUTIS takes rows 2..3 and columns 3..4 of the 4 x 5 array, which are 10, 11, 14, 15 column by
  // column.
  PUTIS(kUnit, "PART", imat, 4, 5, 2, 3, 2, 2, "part", err);
  ASSERT_TRUE(err.blank()) << err.view();
  const auto part = close_and_read("p.har");
  ASSERT_EQ(part.size(), 3u);
  // The record's bounds are rows 1..2 and columns 1..2, so the part is stored as an array of its
  // own, not at its place in imat.
  EXPECT_EQ(int_at(part[2], 16) * 1000 + int_at(part[2], 20) * 100 + int_at(part[2], 24) * 10 + int_at(part[2], 28),
            1212);
  EXPECT_EQ((std::vector<std::int32_t>{int_at(part[2], 32), int_at(part[2], 36), int_at(part[2], 40), int_at(part[2], 44)}),
            (std::vector<std::int32_t>{10, 11, 14, 15}));
  open_unit("p.har", rt::OpenStatus::Old);
  std::vector<std::int32_t> small(9, 0);
  Text<70> lname;
  // In the 3 x 3 target, (2,2), (3,2), (2,3) and (3,3) are positions 5, 6, 8 and 9. They take 10,
  // 11, 14 and 15, and the rest stay 0.
  GETISC(kUnit, "PART", small, 3, 3, 2, 2, 2, 2, lname, err);
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(small, (std::vector<std::int32_t>{0, 0, 0, 0, 10, 11, 0, 14, 15}));
  // Rewinding makes the second lookup of PART start again from the file's first record.
  rt::rewind(kUnit);
  std::vector<std::int32_t> whole(4, 0);
  GETIMC(kUnit, "PART", whole, 2, 2, 2, 2, lname, err);
  EXPECT_EQ(whole, (std::vector<std::int32_t>{10, 11, 14, 15}));
  term.take();
}

// A 4 x 2 integer array at "ARRY" whose second data record is given.
std::string four_by_two(Rec second, std::vector<std::int32_t> dims = {4, 2},
                        Rec first = int_block(2, 4, 2, 3, 4, 1, 2, {3, 4, 7, 8})) {
  // The default first data record covers rows 3..4 of both columns with count 2. A well-formed
  // second record therefore carries rows 1..2 with count 1.
  return frame({Rec().text("ARRY"), description("2I", std::move(dims)), std::move(first), std::move(second)});
}

TEST_F(MatrixTest, BlocksInAnyOrderAreRead) {
  // The rows 1..2 block comes after the rows 3..4 block; each is placed by its own bounds.
  open_bytes("o.har", four_by_two(int_block(1, 4, 2, 1, 2, 1, 2, {1, 2, 5, 6})));
  std::vector<std::int32_t> v(8);
  std::int32_t rows = 0;
  std::int32_t cols = 0;
  Text<70> lname;
  Text<70> err;
  GETIVN(kUnit, "ARRY", v, 8, 1, rows, cols, lname, err);
  ASSERT_TRUE(err.blank()) << err.view();
  EXPECT_EQ(v, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(MatrixTest, DamagedRecordsNameTheirCheckAndStoreNothingBeyondTheTarget) {
  const Rec good_second = int_block(1, 4, 2, 1, 2, 1, 2, {1, 2, 5, 6});
  struct Case {
    const char* what;
    std::string file;
    std::string expected_err;
  };
  // Most cases spoil the second data record, after rows 3..4 may already be stored. "first row 0"
  // and "huge record" spoil the first data record instead, and "huge description" spoils the
  // description.
  const std::vector<Case> cases = {
      {"lead", four_by_two(int_block(1, 4, 2, 1, 2, 1, 2, {1, 2, 5, 6}, "  x ")), check_text("E 2 205")},
      {"count not falling", four_by_two(int_block(2, 4, 2, 1, 2, 1, 2, {1, 2, 5, 6})), check_text("E 2 210")},
      {"first row 0", four_by_two(good_second, {4, 2}, int_block(2, 4, 2, 0, 1, 1, 2, {9, 9, 9, 9})),
       check_text("E 2 220")},
      {"first column 0", four_by_two(int_block(1, 4, 2, 1, 2, 0, 1, {1, 2, 5, 6})), check_text("E 2 230")},
      {"rows backwards", four_by_two(int_block(1, 4, 2, 2, 1, 1, 2, {})), check_text("E 2 240")},
      {"columns backwards", four_by_two(int_block(1, 4, 2, 1, 2, 2, 1, {})), check_text("E 2 250")},
      {"row beyond", four_by_two(int_block(1, 4, 2, 4, 5, 1, 2, {1, 2, 5, 6})), check_text("E 2 260")},
      {"column beyond", four_by_two(int_block(1, 4, 2, 1, 2, 2, 3, {1, 2, 5, 6})), check_text("E 2 270")},
      {"other rows", four_by_two(int_block(1, 5, 2, 1, 2, 1, 2, {1, 2, 5, 6})), check_text("E 3 330")},
      {"other columns", four_by_two(int_block(1, 4, 3, 1, 2, 1, 2, {1, 2, 5, 6})), check_text("E 3 340")},
      {"too few values", four_by_two(int_block(1, 4, 2, 1, 1, 1, 2, {1, 5})), check_text("E 4 360")},
      {"overlap", four_by_two(int_block(1, 4, 2, 1, 3, 1, 2, {1, 2, 3, 5, 6, 7})), check_text("E 4 360")},
      {"values missing", four_by_two(int_block(1, 4, 2, 1, 2, 1, 2, {1, 2, 5})), "E--READ ERROR"},
      {"ends early", frame({Rec().text("ARRY"), description("2I", {4, 2}), int_block(2, 4, 2, 3, 4, 1, 2, {3, 4, 7, 8})}),
       "E--END OF FILE DURING READ"},
      // 65536 x 65536 wraps to 0 in 32 bits and would pass a 32-bit room check.
      {"huge description", four_by_two(good_second, {65536, 65536}), "E-INSUFFICIENT MEMORY TO READ DATA"},
      {"huge record", four_by_two(good_second, {4, 2}, int_block(2, 65536, 65536, 1, 1, 1, 1, {5})),
       check_text("E 3 310")},
  };
  for (const auto& c : cases) {
    open_bytes("d.har", c.file);
    // The target is the first 8 elements; 9 and 10 must survive.
    std::vector<std::int32_t> store(10, -7);
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    Text<70> lname;
    Text<70> err;
    // The target is a span of 8 elements declared with size 8, so store[8] and store[9] lie
    // outside it.
    GETIVN(kUnit, "ARRY", std::span<std::int32_t>(store).first(8), 8, 1, rows, cols, lname, err);
    EXPECT_EQ(trimmed(err.view()), c.expected_err) << c.what;
    EXPECT_EQ(store[8], -7) << c.what;
    EXPECT_EQ(store[9], -7) << c.what;
    // The first data record is refused before any value is placed, so all ten elements stay -7.
    if (std::string_view(c.what) == "first row 0") {
      EXPECT_EQ(store, std::vector<std::int32_t>(10, -7));
    }
    rt::close(kUnit);
    term.take();
  }
}

TEST_F(MatrixTest, WholeArrayReaderRefusals) {
  // "REAL" carries a 2R description. "INTS" is a 3 x 4 integer array whose one data record holds
  // 1..12.
  open_bytes("g.har", frame({Rec().text("REAL"), description("2R", {2, 2}), int_block(1, 2, 2, 1, 2, 1, 2, {1, 2, 3, 4}),
                             Rec().text("INTS"), description("2I", {3, 4}),
                             int_block(1, 3, 4, 1, 3, 1, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})}));
  struct Case {
    const char* header;
    std::int32_t dim1, dim2, row1, col1, nrows, ncols;
    std::string expected_err;
    std::string shown;
  };
  // A 4 x 5 target from row 2, column 3 needs rows 2..4 and columns 3..6 for a 3 x 4 matrix, so
  // the message asks for 6 columns. A 4 x 4 target from row 2, column 1 needs rows 2..4 and
  // columns 1..4, so that read succeeds.
  const std::vector<Case> cases = {
      {"REAL", 9, 9, 1, 1, 2, 2, "E-Unexpected data type and storage method",
       "Expected integer data, found real data at header 'REAL'."},
      {"INTS", 9, 9, 1, 1, 4, 3, "E-SIZES DO NOT MATCH",
       "The integer matrix on the file has 3 rows and 4 columns. This does not match the specified size of 4 rows and 3 columns."},
      {"INTS", 4, 5, 2, 3, 3, 4, "E-INSUFFICIENT MEMORY TO READ DATA",
       "memory with 4 rows and 5 columns altogether, starting in row 2 and column 3. This can only be remedied by "
       "increasing the size of the matrix in (ii) to at least 4 rows and 6 columns."},
      {"INTS", 4, 4, 2, 1, 3, 4, "", "(Integer matrix with 3 rows and 4 columns read. Header 'INTS')"},
      {"INTS", 9, 9, 1, 1, -1, 4, check_text("E 1 110"), ""},
      {"NONE", 9, 9, 1, 1, 3, 4, "E-HEADER NOT FOUND", "There is no header 'NONE' on the file."},
  };
  // The unit is neither rewound nor reopened between cases. Each lookup must find its header
  // wherever the previous call left the file.
  for (const auto& c : cases) {
    std::vector<std::int32_t> mat(81, 0);
    Text<70> lname;
    Text<70> err;
    // Only dim1 * dim2 elements of mat are passed, matching the declared target size.
    GETISC(kUnit, c.header, std::span<std::int32_t>(mat).first(static_cast<std::size_t>(c.dim1 * c.dim2)), c.dim1,
           c.dim2, c.row1, c.col1, c.nrows, c.ncols, lname, err);
    EXPECT_EQ(trimmed(err.view()), c.expected_err) << c.header << c.nrows;
    // The expected fragment must appear in the displayed text. An empty fragment always matches.
    EXPECT_NE(shown().find(c.shown), std::string::npos) << c.header << c.nrows;
  }

  // The vector room message, one element short.
  std::vector<std::int32_t> v(12);
  std::int32_t rows = 0;
  std::int32_t cols = 0;
  Text<70> lname;
  Text<70> err;
  // From position 2 of 12 elements only 11 remain for 12 values, so the message asks for at least
  // 13.
  GETIVN(kUnit, "INTS", v, 12, 2, rows, cols, lname, err);
  EXPECT_EQ(trimmed(err.view()), "E-INSUFFICIENT MEMORY TO READ DATA");
  EXPECT_NE(shown().find("memory of total size 12, starting in position 2. This can only be remedied by increasing "
                         "the size of the vector in (ii) to at least 13."),
            std::string::npos);
}

TEST_F(MatrixTest, RecordWriterChecks) {
  std::vector<std::int32_t> v(12, 1);
  struct Case {
    const char* what;
    std::function<void(Chars)> call;
    std::string expected_err;
  };
  // XW1I2B gets vector size 12, a start, rows, columns and a budget. Start 3 with 2 x 5 ends
  // exactly at element 12, and start 4 would end at 13. 65536 x 65536 must be refused although its
  // 32-bit product wraps to 0. XW2I2B writes a 2 x 2 part of a 3 x 4 array from row 2, column 3,
  // which reaches (3, 4); one more row or column goes beyond the array.
  const std::vector<Case> cases = {
      {"start 0", [&](Chars e) { XW1I2B(kUnit, 12, v, 0, 3, 4, 8000, "    ", e); }, check_text("E 1 110")},
      {"last element", [&](Chars e) { XW1I2B(kUnit, 12, v, 3, 2, 5, 8000, "    ", e); }, ""},
      {"one beyond", [&](Chars e) { XW1I2B(kUnit, 12, v, 4, 2, 5, 8000, "    ", e); }, check_text("E 1 140")},
      {"wrapping size", [&](Chars e) { XW1I2B(kUnit, 12, v, 1, 65536, 65536, 8000, "    ", e); }, check_text("E 1 140")},
      {"budget 9", [&](Chars e) { XW1I2B(kUnit, 12, v, 1, 3, 4, 9, "    ", e); }, check_text("E 1 150")},
      {"part to the corner", [&](Chars e) { XW2I2B(kUnit, 3, 4, v, 2, 3, 2, 2, 8000, "    ", e); }, ""},
      {"one row more", [&](Chars e) { XW2I2B(kUnit, 3, 4, v, 2, 3, 3, 2, 8000, "    ", e); }, check_text("E 1 170")},
      {"one column more", [&](Chars e) { XW2I2B(kUnit, 3, 4, v, 2, 3, 2, 3, 8000, "    ", e); }, check_text("E 1 180")},
      {"part budget 9", [&](Chars e) { XW2I2B(kUnit, 3, 4, v, 1, 1, 1, 1, 9, "    ", e); }, check_text("E 1 190")},
  };
  for (const auto& c : cases) {
    open_new("w.har");
    Text<70> err;
    c.call(err);
    EXPECT_EQ(trimmed(err.view()), c.expected_err) << c.what;
    // A refused call writes no record, and an accepted one writes exactly one.
    EXPECT_EQ(close_and_read("w.har").size(), c.expected_err.empty() ? 1u : 0u) << c.what;
    term.take();
  }
}

TEST_F(MatrixTest, WholeArrayWritersEchoAndReportFailedWrites) {
  std::vector<std::int32_t> v(6, 5);
  open_new("e.har");
  Text<70> err;
  PUTIV(kUnit, "ECHO", v, 6, 1, 3, 2, "x", err);
  PUTIM(kUnit, "xxab", v, 3, 2, 3, 2, "x", err);
  ASSERT_TRUE(err.blank()) << err.view();
  const std::string out = shown();
  // The shown text holds only the ECHO line; the PUTIM call for "xxab" adds nothing to it.
  EXPECT_EQ(out, "(Integer matrix with 3 rows and 2 columns written. Header 'ECHO') ");
  rt::close(kUnit);

  for (int nth = 1; nth <= 3; ++nth) {  // header, description, data record
    open_new("f.har");
    // The nth write on kUnit fails. Whichever of the three records it hits, the result must be a
    // write error naming PUTRV.
    rt::arm_fault(rt::FaultOp::Write, kUnit, nth, 28);
    Text<70> e;
    PUTRV(kUnit, "FAIL", std::vector<float>(4, 1.0f), 4, 1, 2, 2, "x", e);
    EXPECT_EQ(trimmed(e.view()), "E-WRITE ERROR") << nth;
    EXPECT_NE(shown().find("(ERROR RETURN FROM ROUTINE: PUTRV )"), std::string::npos) << nth;
    rt::disarm_faults();
    rt::close(kUnit);
  }
}

}  // namespace
}  // namespace kel::test
