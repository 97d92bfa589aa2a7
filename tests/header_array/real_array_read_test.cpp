// Reading real arrays at a header: into a part of a seven-dimensional array
// (FGR7CE) or into a work array with the sizes found (GRVADE).
#include "header_array/real_array_read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "header_array/matrix_write.h"
#include "real_array_fixture.h"

namespace kel::test {
namespace {

// What the readers return besides the values.
struct Readout {
  Text<70> lname;
  bool aconly = false, elstor = false;
  std::int32_t acdim = 0;
  Text<12> coefnm;
  // The room of setnam and rdelst (7 entries) and of rdstel (20 names) matches the 7 and 20 that
  // fgr7ce and grvade pass.
  CharArray setnam{12, 7}, rdelst{1, 7}, rdstel{12, 20};
  std::array<std::int32_t, 7> samest{}, elad{}, elstrt{};
  Sizes dims{};
  // Filled with -9 so that a test can count the work entries a read left untouched; its 50 entries
  // match the default dwork.
  std::vector<float> work = std::vector<float>(50, -9.0f);
};

class RealArrayRead : public RealArrayTest {
 protected:
  // FGR7CE into array (declared dim) from first, expecting size; dwork of the work array used.
  void fgr7ce(std::string_view header, std::vector<float>& array, const Sizes& dim, const Sizes& first,
              const Sizes& size, Readout& o, std::int32_t dwork = 50) {
    // The array is declared with dim, and the part read starts at first with sizes size; "MMEL" is
    // the name passed with the room of 20 in rdstel.
    FGR7CE(kUnit, header, array, dim[0], dim[1], dim[2], dim[3], dim[4], dim[5], dim[6], first[0], first[1], first[2],
           first[3], first[4], first[5], first[6], size[0], size[1], size[2], size[3], size[4], size[5], size[6], false,
           o.lname, true, o.aconly, o.acdim, o.coefnm, o.elstor, 7, o.setnam, o.samest, o.rdelst, o.elad, o.elstrt, 20,
           "MMEL", o.rdstel, dwork, o.work, 1, err);
  }
  // FGR7CE of a whole array of sizes s into an array of those sizes.
  std::vector<float> read_whole(std::string_view header, const Sizes& s, Readout& o) {
    // The element count is the product of the seven sizes. Declared sizes, start and part sizes
    // then coincide, so the whole array is read.
    std::vector<float> a(static_cast<std::size_t>(s[0] * s[1] * s[2] * s[3] * s[4] * s[5] * s[6]), 0.0f);
    fgr7ce(header, a, s, {1, 1, 1, 1, 1, 1, 1}, s, o);
    return a;
  }
  void grvade(std::string_view header, Readout& o, bool report = false) {
    // GRVADE takes no target array: the values go into the 50-entry work array, and the sizes it
    // finds come back in o.dims.
    GRVADE(kUnit, header, o.work, 50, "DWORK", 1, o.dims, 7, o.lname, true, o.aconly, o.acdim, o.coefnm, o.elstor, 7,
           o.setnam, o.samest, o.rdelst, o.elad, o.elstrt, 20, "MMEL", o.rdstel, report, err);
  }
  // A file holding one array at ABCD, written by put_array.
  void file_with(const Sizes& s, const Labelling* lb) {
    open_new("a.bin");
    // Writes the first entries of counting(50), as many as the sizes s need, so the stored values
    // are 1, 2, 3, and so on in storage order.
    put_array(kUnit, "ABCD", counting(50), s, lb, "stored", false, err);
    ASSERT_TRUE(err.blank()) << error();
    // Rewinds so that the read starts from the header record just written.
    rt::rewind(kUnit);
  }
};

// Three "k" arguments. "a" uses the same names as "A" (elstrt 1), so the five names are stored
// once: a1 a2 for A and b1 b2 b3 for B.
const Labelling kAbA{{{"A", 'k', 0}, {"B", 'k', 0}, {"a", 'k', 0}}, {"a1", "a2", "b1", "b2", "b3"}, {1, 3, 1}};

TEST_F(RealArrayRead, LabelledArrayReadsBackWithItsSetsAndElementNames) {
  file_with({2, 3, 2, 1, 1, 1, 1}, &kAbA);
  Readout o;
  // The lower-case header "abcd" finds the array written at "ABCD".
  const auto a = read_whole("abcd", {2, 3, 2, 1, 1, 1, 1}, o);
  ASSERT_TRUE(err.blank()) << error();
  EXPECT_EQ(a, counting(12));
  EXPECT_EQ(o.lname.view().substr(0, 7), "stored ");
  EXPECT_EQ(o.acdim, 3);
  EXPECT_EQ(o.coefnm.view(), n12("COEF"));
  EXPECT_TRUE(o.elstor);
  EXPECT_EQ(o.setnam.get(3), n12("a"));
  // A third entry of 1 marks the argument "a" as the same set as argument 1, "A".
  EXPECT_EQ(o.samest, (std::array<std::int32_t, 7>{1, 2, 1, 0, 0, 0, 0}));
  EXPECT_EQ(o.elstrt, (std::array<std::int32_t, 7>{1, 3, 1, 0, 0, 0, 0}));
  for (std::size_t k = 1; k <= 5; ++k) EXPECT_EQ(o.rdstel.get(k), n12(kAbA.elnam[k - 1]));
  // Only five names are filled; the sixth stays blank.
  EXPECT_EQ(o.rdstel.get(6), n12(""));
  EXPECT_EQ(std::count(o.work.begin(), o.work.end(), -9.0f), 50) << "read straight into the array";
}

// Part of 3 rows by 4 columns placed at row 2, column 5 of a 10 x 10 array.
TEST_F(RealArrayRead, APartOfALargerArrayReceivesTheValuesAndNothingElseMoves) {
  file_with({3, 4, 1, 1, 1, 1, 1}, nullptr);
  std::vector<float> a(100, 0.0f);
  Readout o;
  fgr7ce("ABCD", a, {10, 10, 1, 1, 1, 1, 1}, {2, 5, 1, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1, 1}, o);
  ASSERT_TRUE(err.blank()) << error();
  for (int c = 1; c <= 10; ++c)
    for (int r = 1; r <= 10; ++r) {
      // Column-major layout: entry (r,c) is at (c-1)*10 + r-1. The stored value there is (c-5)*3 +
      // r-1, for example 1 at (2,5) and 12 at (4,8).
      const bool inside = r >= 2 && r <= 4 && c >= 5 && c <= 8;
      EXPECT_EQ(a[(c - 1) * 10 + r - 1], inside ? static_cast<float>((c - 5) * 3 + r - 1) : 0.0f) << r << "," << c;
    }
  // All 50 work entries are still -9, so the part was read without the work array.
  EXPECT_EQ(std::count(o.work.begin(), o.work.end(), -9.0f), 50);

  // From row 9 the part does not fit: nothing is read.
  rt::rewind(kUnit);
  std::fill(a.begin(), a.end(), 0.0f);
  // Rows 9 to 11 would pass the 10 declared rows, so the read is refused and the array keeps its
  // 100 zeros.
  fgr7ce("ABCD", a, {10, 10, 1, 1, 1, 1, 1}, {9, 5, 1, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1, 1}, o);
  EXPECT_EQ(error(), "E-INSUFFICIENT MEMORY TO READ DATA");
  EXPECT_NE(term.take().find("  \n   ** Unable to read array with header 'ABCD'.\n"
                             "  because insufficient memory has been allocated to read this array.\n"),
            std::string::npos);
  EXPECT_EQ(std::count(a.begin(), a.end(), 0.0f), 100);
}

TEST_F(RealArrayRead, SizesThatDifferByOnesGoThroughTheWorkArray) {
  // The "u" argument "S" stores no names, so its elstrt is 0, and B's names start at position 4
  // after a1 a2 a3.
  const Labelling lb{{{"A", 'k', 0}, {"S", 'u', 0}, {"B", 'k', 0}}, {"a1", "a2", "a3", "b1", "b2", "b3", "b4"}, {1, 0, 4}};
  // Stored as 3x1x4 but read as 3x4: the same 12 elements, with sizes that differ only by ones.
  file_with({3, 1, 4, 1, 1, 1, 1}, &lb);
  Readout o;
  auto a = read_whole("ABCD", {3, 4, 1, 1, 1, 1, 1}, o);
  ASSERT_TRUE(err.blank()) << error();
  EXPECT_EQ(a, counting(12));
  // The first 12 work entries hold the values, so this read went through the work array.
  EXPECT_EQ(std::vector<float>(o.work.begin(), o.work.begin() + 12), counting(12));

  // Too small a work array is found once the labelling has been read.
  rt::rewind(kUnit);
  Readout small;
  // A dwork of 11 is one short of the 12 values needed.
  fgr7ce("ABCD", a, {3, 4, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1, 1}, small, 11);
  EXPECT_EQ(error(), "E-DWORK too small");
  // The seventh name is already filled, which shows the refusal came after the labelling was read.
  EXPECT_EQ(small.rdstel.get(7), n12("b4"));
  EXPECT_NE(term.take().find("  \n  Must increase dimension of WORK array.\n"), std::string::npos);
}

// An "RL" array at ABCD described with the sizes desc, whose data records
// state the sizes data and hold one block of all their values.
std::string rl_file(std::vector<std::int32_t> desc, const Sizes& data) {
  Rec d;
  // The description record holds the lead text, "RL", "FULL", a 70-blank long name, then the count
  // of sizes and the sizes in desc. That count may be other than 7.
  d.text("    ").text("RL").text("FULL").text(std::string(70, ' ')).i4v(static_cast<std::int32_t>(desc.size()));
  for (auto v : desc) d.i4v(v);
  // The next two records take the lead values as laid out here, then the data sizes, and a 1 and
  // the size for each dimension.
  Rec dims = ints(Rec().text("    "), {3, 7});
  Rec bounds = ints(Rec().text("    "), {2});
  // n is the product of the data sizes. A zero size gives n = 0, so the values record then holds
  // only its lead and the 1.
  std::int64_t n = 1;
  for (auto v : data) {
    dims.i4v(v);
    ints(bounds, {1, v});
    n *= v;
  }
  Rec values;
  reals(values.text("    ").i4v(1), counting(static_cast<std::size_t>(n)));
  return frame({Rec().text("ABCD"), d, dims, bounds, values});
}

// In each case both the description and the records disagree with the expected 3x4. The message
// drops trailing ones, so {3,0,4,...} shows as 3x0x4.
TEST_F(RealArrayRead, AnotherAmountOfDataIsRefusedBeforeAnythingIsStored) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> desc;
    Sizes data;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"4x3 against 3x4", {4, 3, 1, 1, 1, 1, 1}, {4, 3, 1, 1, 1, 1, 1}, "Expecting data of size 3x4 but found data of size 4x3"},
      {"no values against 3x4", {3, 0, 4, 1, 1, 1, 1}, {3, 0, 4, 1, 1, 1, 1},
       "Expecting data of size 3x4 but found data of size 3x0x4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open_bytes("a.bin", rl_file(c.desc, c.data));
    // Resets the error text so that each case starts clean.
    err = " ";
    std::vector<float> a(12, -5.0f);
    Readout o;
    fgr7ce("ABCD", a, {3, 4, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1, 1}, o);
    EXPECT_EQ(error(), "E-Unexpected amount of data");
    const std::string raw = term.take();
    EXPECT_NE(raw.find("  \n  " + std::string(c.shown)), std::string::npos) << raw;
    const std::string out = flat(raw);
    EXPECT_NE(out.find("Amount of data at header 'ABCD' is not as expected."), std::string::npos);
    // Neither the target array nor the work array is written when the amount is refused.
    EXPECT_EQ(std::count(a.begin(), a.end(), -5.0f), 12);
    EXPECT_EQ(std::count(o.work.begin(), o.work.end(), -9.0f), 50);
    // Closes the unit so the next case can open its own bytes.
    rt::close(kUnit);
  }
}

// FGR7CE takes fewer than seven sizes, a negative size, or records that disagree with the
// description all as a damaged file. It gives the damaged-array report and no fatal-error notice.
TEST_F(RealArrayRead, TheFirstRoadReportsDescriptionsNoFileOfThisSystemHoldsAsDamage) {
  // Fewer than seven sizes, a negative size, and data records of another
  // size than the description: the damaged-array report, no notice.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"three sizes", rl_file({3, 4, 1}, {3, 4, 1, 1, 1, 1, 1})},
      {"a negative size", rl_file({3, -4, 1, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1, 1})},
      {"records of 3x1", rl_file({3, 4, 1, 1, 1, 1, 1}, {3, 1, 1, 1, 1, 1, 1})},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    open_bytes("a.bin", bytes);
    err = " ";
    std::vector<float> a(12, -5.0f);
    Readout o;
    fgr7ce("ABCD", a, {3, 4, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1, 1}, o);
    EXPECT_EQ(error(), "E-UNEXPECTED SIZE OF DATA");
    const std::string out = shown();
    EXPECT_NE(out.find("%% The array at header 'ABCD' is damaged: its records do not hold what its description "
                       "record states. (The damaged array is on file '"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("A fatal error has occurred"), std::string::npos) << out;
    rt::close(kUnit);
  }
}

TEST_F(RealArrayRead, TheSecondRoadReturnsTheSizesAndReportsAllButXXHeaders) {
  // The same array is written at a header starting with "xx" to check that such headers get no
  // report line.
  for (std::string_view header : {"ABCD", "xxab"}) {
    open_new("a.bin");
    put_array(kUnit, header, counting(50), {2, 3, 2, 1, 1, 1, 1}, &kAbA, "stored", false, err);
    rt::rewind(kUnit);
    Readout o;
    grvade(header, o, true);
    ASSERT_TRUE(err.blank()) << error();
    EXPECT_EQ(o.dims, (Sizes{2, 3, 2, 1, 1, 1, 1}));
    // The 12 values fill the first work entries, and the 13th keeps its -9.
    EXPECT_EQ(std::vector<float>(o.work.begin(), o.work.begin() + 13),
              [] { auto v = counting(12); v.push_back(-9.0f); return v; }());
    EXPECT_EQ(o.samest, (std::array<std::int32_t, 7>{1, 2, 1, 0, 0, 0, 0}));
    EXPECT_EQ(o.rdstel.get(5), n12("b3"));
    const bool reported = shown().find("(Read real array, size 2x3x2, header '" + std::string(header) + "'.)") !=
                          std::string::npos;
    // With report set, the "Read real array" line is shown for "ABCD" only.
    EXPECT_EQ(reported, header == "ABCD");
    rt::close(kUnit);
  }
}

TEST_F(RealArrayRead, TheSecondRoadRefusesDescriptionsItCannotTakeAsSevenSizes) {
  struct Case {
    const char* what;
    std::string bytes;
    const char* text;
  };
  // GRVADE words the three faults differently: too few sizes, a zero data size against a 3x4
  // description, and a negative size.
  const std::vector<Case> cases = {
      {"three sizes", rl_file({3, 4, 1}, {3, 4, 1, 1, 1, 1, 1}), "E-UNEXPECTED SIZE OF DATA"},
      {"no values for 3x4", rl_file({3, 4, 1, 1, 1, 1, 1}, {3, 0, 4, 1, 1, 1, 1}), "E-Unexpected amount of data"},
      {"a negative size", rl_file({3, -4, 1, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1, 1}), "E--TYPE: 3  POSITION: 360"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open_bytes("a.bin", c.bytes);
    err = " ";
    Readout o;
    grvade("ABCD", o);
    EXPECT_EQ(error(), c.text);
    // In every case the work array keeps all its -9 marks.
    EXPECT_EQ(std::count(o.work.begin(), o.work.end(), -9.0f), 50) << "nothing stored";
    rt::close(kUnit);
  }
}

TEST_F(RealArrayRead, OtherTypesAndHeadersAreRefusedInEachRoadsWords) {
  open_new("a.bin");
  const std::vector<std::int32_t> iv = {1, 2, 3, 4};
  // Writes an integer array at "INTS" so that both readers meet data of the wrong type.
  PUTIV(kUnit, "INTS", iv, 4, 1, 2, 2, "integers", err);
  ASSERT_TRUE(err.blank()) << error();
  std::vector<float> a(4, 0.0f);
  struct Case {
    bool grv;
    std::string_view header;
    const char* text;
    const char* line;
  };
  // Each reader words the wrong-type refusal its own way. The three-character header has an empty
  // expected line, which find matches at any output.
  for (const Case& c : {Case{false, "INTS", "E-Unexpected data type and storage method",
                             "  \n  Expected real data, found integer data\n   at header 'INTS'.\n"},
                        Case{true, "INTS", "E--UNEXPECTED DATA TYPE",
                             "  \n  Expected real data, found integer data\n   at header 'INTS'.\n"},
                        Case{false, "ABC", "E-UNEXPECTED HEADER LENGTH", ""},
                        Case{true, "NONE", "E-HEADER NOT FOUND", "  \n  There is no header 'NONE' on the file.\n"}}) {
    SCOPED_TRACE(std::string(c.header) + (c.grv ? " GRVADE" : " FGR7CE"));
    err = " ";
    Readout o;
    if (c.grv)
      grvade(c.header, o);
    else
      fgr7ce(c.header, a, {2, 2, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}, {2, 2, 1, 1, 1, 1, 1}, o);
    EXPECT_EQ(error(), c.text);
    const std::string raw = term.take();
    EXPECT_NE(raw.find(c.line), std::string::npos) << raw;
  }
}

TEST_F(RealArrayRead, RealMatricesReadAsSevenDimensions) {
  open_new("a.bin");
  const auto v = counting(12);
  // PUTRV stores the 12 values as a 3 x 4 matrix.
  PUTRV(kUnit, "MATR", v, 12, 1, 3, 4, "matrix", err);
  ASSERT_TRUE(err.blank()) << error();
  // Into the first layer of a 3 x 4 x 2 array, then into its second layer (through WORK).
  for (std::int32_t layer : {1, 2}) {
    SCOPED_TRACE(layer);
    rt::rewind(kUnit);
    std::vector<float> a(24, 0.0f);
    Readout o;
    // Layer 1 starts the part at the array's beginning. Layer 2 puts it 12 entries in.
    fgr7ce("MATR", a, {3, 4, 2, 1, 1, 1, 1}, {1, 1, layer, 1, 1, 1, 1}, {3, 4, 1, 1, 1, 1, 1}, o);
    ASSERT_TRUE(err.blank()) << error();
    EXPECT_EQ(std::vector<float>(a.begin() + 12 * (layer - 1), a.begin() + 12 * layer), v);
    // Layer 2 went through the work array: it used 12 entries, which leaves 50 - 12 = 38 marks.
    EXPECT_EQ(std::count(o.work.begin(), o.work.end(), -9.0f), layer == 1 ? 50 : 38);
  }
}

}  // namespace
}  // namespace kel::test
