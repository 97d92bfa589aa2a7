// Copying arrays of every type from one Header Array file to another.
#include "header_array/array_copy.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/work_arrays.h"
#include "header_array/char_arrays.h"
#include "header_array/matrix_write.h"
#include "real_array_fixture.h"

namespace kel::test {
namespace {

class ArrayCopy : public RealArrayTest {
 protected:
  // Copies each header from a.bin (kUnit) to b.bin (kUnit2).
  void copy(const std::vector<std::string_view>& headers) {
    open_old("a.bin");
    open_second("b.bin", true);
    for (auto h : headers) {
      KLTRHD(h, kUnit, kUnit2, err);
      if (err.is_error()) break;
    }
    rt::close(kUnit);
    rt::close(kUnit2);
  }
  std::vector<std::string> copied() { return records_of(read_file(dir.file("b.bin"))); }
};

TEST_F(ArrayCopy, EveryTypeIsCopiedAsItsOwnWriterWritesIt) {
  open_new("a.bin");
  const std::vector<std::int32_t> iv = {1, -2, 3, 4, 5, 6};
  PUTIV(kUnit, "INTS", iv, 6, 1, 2, 3, "integers", err);
  CharArray strings(5, 3);
  strings(1) = "one";
  strings(2) = "two";
  strings(3) = "three";
  PUTCV(kUnit, "STRS", strings, 3, 1, 3, 5, "strings", err);
  PUTRV(kUnit, "MATR", counting(12), 12, 1, 3, 4, "matrix", err);
  put_array(kUnit, "RLAR", counting(12), {3, 4, 1, 1, 1, 1, 1}, nullptr, "unlabelled", false, err);
  put_array(kUnit, "EMPT", counting(1), {3, 0, 1, 1, 1, 1, 1}, nullptr, "empty", false, err);
  // A set A over its two names, one element of B (the sixth name), A again as "a".
  const Labelling lb{{{"A", 'k', 0}, {"B", 'e', 6}, {"a", 'k', 0}}, {"a1", "a2", "x3", "x4", "x5", "b2"}, {1, 0, 1}};
  put_array(kUnit, "LABL", counting(4), {2, 1, 2, 1, 1, 1, 1}, &lb, "labelled", false, err);
  ASSERT_TRUE(err.blank()) << error();
  auto want = close_and_read("a.bin");

  // Headers are found whatever their case; the copy takes the file's letters,
  // but an unlabelled real array takes the caller's.
  copy({"ints", "strs", "matr", "rlar", "EMPT", "labl"});
  ASSERT_TRUE(err.blank()) << error();
  for (auto& r : want)
    if (r == "RLAR") r = "rlar";
  EXPECT_EQ(copied(), want);
  EXPECT_FALSE(KLRWK.allocated || KLIWK.allocated || KLCWK.allocated) << "work arrays freed";
  EXPECT_NE(shown().find("(Written real array, size 2x1x2, header 'LABL'.)"), std::string::npos);
}

TEST_F(ArrayCopy, AnElementArgumentKeepsItsNameAndItsStoredPosition) {
  // Laid out by hand: set A over two names, then one element of B whose
  // stored position (42) lies in no store of this program.
  std::string l(70, ' ');
  Rec desc = ints(Rec().text("    ").text("RE").text("FULL").text(l), {7, 2, 1, 1, 1, 1, 1, 1});
  const std::vector<Rec> recs = {Rec().text("ELEM"), desc, set_info(1, 0, {{"A", 'k', 0}, {"B", 'e', 42}}, 1, {"b7"}),
                                 name_list({"a1", "a2"}), ints(Rec().text("    "), {3, 7, 2, 1, 1, 1, 1, 1, 1}),
                                 ints(Rec().text("    "), {2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}),
                                 reals(Rec().text("    ").i4v(1), {0.5f, 1.5f})};
  write_file(dir.file("a.bin"), frame(recs));
  copy({"ELEM"});
  ASSERT_TRUE(err.blank()) << error();
  const auto got = copied();
  ASSERT_EQ(got.size(), recs.size());
  for (std::size_t k = 0; k < recs.size(); ++k) EXPECT_EQ(got[k], recs[k].bytes()) << "record " << k;
}

// Sizes stated by a damaged file size no work array beyond what the file
// holds: each copy is refused by the readers' own checks, in a child whose
// address space could not hold the sizes stated.
TEST_F(ArrayCopy, SizesTheFileCannotHoldAreRefusedByTheReaders) {
  struct Case {
    const char* type;
    std::vector<std::int32_t> dims;
    Rec data;
  };
  const std::vector<Case> cases = {
      {"2I", {40000, 40000}, int_block(1, 40000, 40000, 1, 1, 1, 1, {7})},
      {"2R", {40000, 40000}, int_block(1, 40000, 40000, 1, 1, 1, 1, {7})},
      {"1C", {100000000, 12}, string_block(1, 100000000, 1, {"twelve chars"})},
      {"RL", {1000, 1000, 1000, 1, 1, 1, 1}, int_block(1, 7, 1000, 1000, 1000, 1, 1, {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    write_file(dir.file("a.bin"), frame({Rec().text("HUGE"), description(c.type, c.dims), c.data}));
    const int status = run_in_child([this] {
      limit_address_space(std::size_t{256} << 20);
      copy({"HUGE"});
      std::_Exit(err.is_error() && err.view().substr(0, 21) != "E-Insufficient memory" ? 0 : 1);
    });
    EXPECT_EQ(status, 0);
  }
}

TEST_F(ArrayCopy, StringsUpTo1024CharactersAreCopied) {
  for (std::int32_t length : {1024, 1025}) {
    SCOPED_TRACE(length);
    err = " ";
    open_new("a.bin");
    CharArray s(static_cast<std::size_t>(length), 2);
    s(1) = std::string(static_cast<std::size_t>(length), 'q');
    PUTCV(kUnit, "LONG", s, 2, 1, 2, length, "long strings", err);
    ASSERT_TRUE(err.blank()) << error();
    const auto want = close_and_read("a.bin");
    copy({"LONG"});
    if (length == 1024) {
      EXPECT_TRUE(err.blank()) << error();
      EXPECT_EQ(copied(), want);
    } else {
      EXPECT_EQ(error(), "E-Cannot handle strings of length 1025");
      const std::string out = term.take();
      EXPECT_NE(out.find("  \n  %% This routine cannot handle strings of length 1025.\n"
                         "   [Maximum length is 1024 at present.]\n"),
                std::string::npos)
          << out;
      EXPECT_EQ(out.find("A fatal error has occurred"), std::string::npos) << "a file's array, not the program's fault";
      EXPECT_TRUE(copied().empty());
    }
  }
}

TEST_F(ArrayCopy, MissingHeadersAndDataThatContradictTheDescriptionAreRefused) {
  const Rec head = Rec().text("BAD ");
  struct Case {
    const char* what;
    std::vector<Rec> recs;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"rows of a 2I array", {head, description("2I", {2, 3}), int_block(1, 3, 2, 1, 3, 1, 2, {1, 2, 3, 4, 5, 6})},
       "E--TYPE: 3  POSITION: 110"},
      {"strings of a 1C array", {head, description("1C", {3, 4}), string_block(1, 2, 2, {"abcd", "efgh"})},
       "E--TYPE: 3  POSITION: 520"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    err = " ";
    write_file(dir.file("a.bin"), frame(c.recs));
    reset_work();
    copy({"BAD "});
    EXPECT_EQ(error(), c.text);
  }
  err = " ";
  copy({"NONE"});
  EXPECT_EQ(err.view().substr(0, 9), "E-header ");
}

}  // namespace
}  // namespace kel::test
