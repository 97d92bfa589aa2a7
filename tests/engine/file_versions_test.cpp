// Moving the read and write units between versions of the logical files.
#include "engine/statements/file_versions.h"

#include "engine/statements/version_name_check.h"

#include "auxiliary_support.h"
#include "engine_fixture.h"
#include "header_array/char_arrays.h"
#include "header_array/header_search.h"
#include "platform/files.h"
#include "platform/records.h"
#include "platform/status.h"

namespace kel {
namespace {

// The read and write units that QGCOFL moves between logical files.
constexpr i4 kRdun = 40, kWrun = 41;

class FileVersions : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    // afs holds one status letter per logical file in each of 9 slots. All start as "n".
    for (std::size_t k = 1; k <= afs.count(); ++k) afs(k) = "n";
    write_file(dir.file("a.har"), {"AAAA"});
    write_file(dir.file("b.har"), {"BBBB"});
  }
  // A Header Array file holding one character array at each header.
  void write_file(const std::string& path, std::initializer_list<std::string_view> headers) {
    // Unit 50 is used only here and is closed before any test opens its own units.
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    o.form = rt::Form::Unformatted;
    ASSERT_EQ(rt::open(50, path, o), rt::kOk);
    for (auto h : headers) put(50, h);
    rt::close(50);
  }
  void put(i4 unit, std::string_view header) {
    CharArray a(4, 1);
    a(1) = "text";
    PUTCV(unit, header, a, 1, 1, 1, 4, Text<70>().view(), err);
    ASSERT_EQ(error(), "");
  }
  // The status letter of logical file f in slot 1.
  std::string status(i4 f) { return std::string(afs.get(static_cast<std::size_t>(f))); }
  // Logical file 1 is a.har and any other number is b.har.
  void move(i4 unit, i4& current, std::string_view curform, std::string_view action, i4 file, std::string_view form = "h") {
    const std::string name = file == 1 ? dir.file("a.har") : dir.file("b.har");
    QGCOFL(name, unit, current, curform, action, form, file, 1, 2, afs, 0, err);
  }
  CharArray afs{1, 2 * 9};
};

TEST_F(FileVersions, ReadUnitMovesAndKeepsTheFileItLeaves) {
  i4 lfnord = 0;
  // Moving the read unit to file 1 marks it "r". PS4BFS then reads past AAAA.
  move(kRdun, lfnord, " ", "r", 1);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(lfnord, 1);
  EXPECT_EQ(status(1) + status(2), "rn");
  bool found = false;
  PS4BFS(kRdun, "AAAA", found, err);  // the read leaves the file past its array
  // The file that is left is marked "k", and the one moved to is marked "r".
  move(kRdun, lfnord, " ", "r", 2);
  EXPECT_EQ(status(1) + status(2), "kr");
  move(kRdun, lfnord, " ", "r", 1);
  EXPECT_EQ(status(1) + status(2), "rk");
  // Opened again to read: from the start.
  rt::RecordReader r(kRdun);
  Text<4> first;
  ASSERT_TRUE(r.get_text(first));
  EXPECT_EQ(first.view(), "AAAA");
  EXPECT_EQ(error(), "");
}

TEST_F(FileVersions, WriteUnitAppendsAndClosesHeaderArrayFilesWithTheirCheck) {
  i4 lfnowr = 0;
  // a.har is opened to write after its AAAA, so BBBB follows it. Moving to file 2 then appends
  // CCCC after b.har's own BBBB.
  move(kWrun, lfnowr, " ", "w", 1);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(status(1), "w");
  put(kWrun, "BBBB");
  move(kWrun, lfnowr, "h", "w", 2);
  ASSERT_EQ(error(), "");
  EXPECT_EQ(status(1) + status(2), "kw");
  put(kWrun, "CCCC");
  rt::close(kWrun);
  test::open_old_unformatted(kRdun, dir.file("b.har"));
  for (std::string_view h : {"BBBB", "CCCC"}) {
    bool found = false;
    PS4BFS(kRdun, h, found, err);
    EXPECT_TRUE(found) << h;
  }
  rt::close(kRdun);
  test::open_old_unformatted(kRdun, dir.file("a.har"));
  for (std::string_view h : {"AAAA", "BBBB"}) {
    bool found = false;
    PS4BFS(kRdun, h, found, err);
    EXPECT_TRUE(found) << h;
  }
}

TEST_F(FileVersions, LeavingANewHeaderArrayFileChecksItsHeaders) {
  i4 lfnowr = 0;
  move(kWrun, lfnowr, " ", "w", 1);
  // a.har already holds AAAA, so the close that the move makes reports a duplicate header.
  put(kWrun, "AAAA");  // a duplicate header, which the new-file close reports
  move(kWrun, lfnowr, "h", "w", 2);
  EXPECT_EQ(error(), "W-Duplicate headers");  // by the default policy a warning
  std::string out = term.take();
  EXPECT_NE(out.find("Headers above are on file"), std::string::npos) << out;
  // The warning does not stop the move: the unit still goes to file 2, and file 1 is kept.
  EXPECT_EQ(lfnowr, 2);
  EXPECT_EQ(status(1) + status(2), "kw");
  // Leaving a text file is a plain close: no header list is made of it.
  test::write_file(dir.file("t.txt"), "AAAA\n");
  err = " ";
  // With form "t" the unit opens t.txt as a text file, so leaving it raises no header check.
  QGCOFL(dir.file("t.txt"), kWrun, lfnowr, " ", "w", "t", 1, 1, 2, afs, 0, err);
  ASSERT_EQ(error(), "");
  move(kWrun, lfnowr, "t", "w", 2);
  EXPECT_EQ(error(), "");
}

TEST_F(FileVersions, VersionNamesAreChecked) {
  CharArray afn(512, 2 * 9);
  afn(1) = "a.har";  // file 1, slot 1
  // File 1, slot 1, holds a name, so the check passes and the error stays blank.
  QGCFN(2, afn, 1, 1, err);
  EXPECT_EQ(error(), "");
  struct Case {
    i4 file, slot;
    std::string text, line;
  };
  // A slot of 0 and a file number above the count of 2 are fatal. File 2 has no name in slot 1.
  for (const auto& c : {Case{1, 0, "E-ARG2 problem", "A fatal error has occurred"},
                        Case{3, 1, "E-ARG1 problem", "A fatal error has occurred"},
                        Case{2, 1, "E-AFN problem", " [AFN(2,1) is blank.]"}}) {
    err = " ";
    QGCFN(2, afn, c.file, c.slot, err);
    EXPECT_EQ(error(), c.text);
    const std::string out = term.take();
    EXPECT_NE(out.find(c.line), std::string::npos) << out;
    EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: QGCFN)"), std::string::npos);
  }
}

TEST_F(FileVersions, Refusals) {
  i4 lfnord = 0;
  struct Case {
    std::string_view action, form, text;
  };
  // An action other than "r" or "w" and a form not listed are each refused with a fatal error.
  for (auto c : {Case{"x", "h", "E-Unexpected type"}, {"r", "g", "E-Unexpected form"}}) {
    err = " ";
    move(kRdun, lfnord, " ", c.action, 1, c.form);
    EXPECT_EQ(error(), c.text);
    EXPECT_TRUE(shown("A fatal error has occurred"));
  }
  err = " ";
  // A file that cannot be opened leaves the unit on no file (0) and the status letter at "n".
  QGCOFL(dir.file("missing.har"), kRdun, lfnord, " ", "r", "h", 1, 1, 2, afs, 0, err);
  EXPECT_EQ(error(), "E-New file not opened");
  EXPECT_EQ(lfnord, 0);
  EXPECT_EQ(status(1), "n");
}

}  // namespace
}  // namespace kel
