// Text blocks in unformatted files.
#include "services/text_blocks.h"

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/records.h"
#include "services/direct_access.h"
#include "session_fixture.h"

namespace kel::test {
namespace {

using TextBlocksTest = SessionTest;

// Both block files are opened with this one set of options: sequential and unformatted, with
// status Unknown, so that blk.bin can be opened again after it has been written.
const rt::OpenOptions kUnformatted{rt::OpenStatus::Unknown, rt::Access::Sequential, rt::Form::Unformatted};

// Packs v into four bytes, least significant first, so the expected records can spell out stored
// integers; for example, int4(256) gives the bytes 0, 1, 0, 0.
std::string int4(i4 v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}

TEST_F(TextBlocksTest, TextFileToBlockAndBack) {
  write_file("cmd.txt", "abc\n0123456789   \n" + std::string(300, 'x') + "\n\n");
  Terminal term;
  const i4 text = take_unit();
  const i4 block = take_unit();
  ASSERT_EQ(rt::open(text, "cmd.txt", {rt::OpenStatus::Old}), 0);
  ASSERT_EQ(rt::open(block, "blk.bin", kUnformatted), 0);
  // A record written ahead of the block means the block is written after what the file already
  // holds, so its header lands at recs[1] and not at recs[0].
  rt::RecordWriter(block).put_text("LEAD").finish();
  bool found = false;
  i4 n = 0;
  KLDT4B("tto4b", text, block, 0, "CMDF", found, n, err_);
  ASSERT_FALSE(err_.is_error()) << err_.str();
  EXPECT_EQ(n, 4);
  rt::close(block);
  const auto recs = records_of(read_file("blk.bin"));
  // The seven records are LEAD, the CMDF header, one size record and one record for each of the
  // four text lines.
  ASSERT_EQ(recs.size(), 7u);
  EXPECT_EQ(recs[1], "CMDF");
  // The size record holds four blanks, then the line count 4 and the line width 256; 256 is the
  // widest line, the 300 x's after cutting.
  EXPECT_EQ(recs[2], "    " + int4(4) + int4(256));
  // Each line record starts with four blanks and is padded with blanks to the 256-character width.
  EXPECT_EQ(recs[3], "    abc" + std::string(253, ' '));
  EXPECT_EQ(recs[5], "    " + std::string(256, 'x'));  // longer lines are cut to 256

  const i4 out = take_unit();
  // When the file is read back, 4btot has to pass the LEAD record to find the CMDF header; found
  // being true shows that it did.
  ASSERT_EQ(rt::open(block, "blk.bin", kUnformatted), 0);
  ASSERT_EQ(rt::open(out, "back.txt", {rt::OpenStatus::New}), 0);
  KLDT4B("4btot", out, block, 0, "CMDF", found, n, err_);
  EXPECT_TRUE(found);
  rt::close(out);
  // On the way back, trailing blanks are dropped ("0123456789   " returns without them) and the
  // blank last line is kept, but the 300-character line stays cut at 256.
  EXPECT_EQ(read_file("back.txt"), "abc\n0123456789\n" + std::string(256, 'x') + "\n\n");
}

TEST_F(TextBlocksTest, EmptyTextFileGivesABlockWithoutLines) {
  write_file("empty.txt", "");
  Terminal term;
  const i4 text = take_unit();
  const i4 block = take_unit();
  ASSERT_EQ(rt::open(text, "empty.txt", {rt::OpenStatus::Old}), 0);
  ASSERT_EQ(rt::open(block, "blk.bin", kUnformatted), 0);
  bool found = false;
  // n starts at -1 so the check below proves that KLDT4B sets it to 0 for an empty text file.
  i4 n = -1;
  KLDT4B("tto4b", text, block, 0, "CMDF", found, n, err_);
  EXPECT_FALSE(err_.is_error()) << err_.str();
  EXPECT_EQ(n, 0);
  rt::close(block);
  // With no lines, the block is just its header and a size record with count 0 and width 1.
  EXPECT_EQ(records_of(read_file("blk.bin")), (std::vector<std::string>{"CMDF", "    " + int4(0) + int4(1)}));
}

TEST_F(TextBlocksTest, DirectAccessRecordsThroughABlockToAnotherFile) {
  Terminal term;
  const i4 da = take_unit();
  const i4 block = take_unit();
  const i4 copy = take_unit();
  bool opened = false;
  OPDPFN(da, "in.da", "new", "formatted", 12, 0, 0, opened, err_);
  ASSERT_TRUE(opened);
  QBPTRC(da, 1, "first", err_);
  QBPTRC(da, 2, "second line", err_);
  ASSERT_EQ(rt::open(block, "a.bin", kUnformatted), 0);
  ASSERT_EQ(rt::open(copy, "b.bin", kUnformatted), 0);
  bool found = false;
  i4 n = 2;
  KLDT4B("dto4b", da, block, 12, "NCVR", found, n, err_);
  KLDT4B("4bto4b", block, copy, 0, "NCVR", found, n, err_);
  ASSERT_FALSE(err_.is_error()) << err_.str();
  EXPECT_TRUE(found);
  EXPECT_EQ(n, 2);
  rt::close(copy);
  // Copying with 4bto4b gives a file with the same bytes as its source.
  EXPECT_EQ(read_file("b.bin"), read_file("a.bin"));

  const i4 da2 = take_unit();
  OPDPFN(da2, "out.da", "new", "formatted", 12, 0, 0, opened, err_);
  ASSERT_EQ(rt::open(copy, "b.bin", kUnformatted), 0);
  KLDT4B("4btod", da2, copy, 12, "NCVR", found, n, err_);
  Text<12> rec;
  QBGTRC(da2, 2, rec, err_);
  // The 11-character record comes back blank-padded to the DA record length of 12.
  EXPECT_EQ(rec.str(), "second line ");

  // A record length of 8 is shorter than the block's longest line, "second line" (11 characters),
  // so 4btod refuses.
  KLDT4B("4btod", da2, copy, 8, "NCVR", found, n, err_);  // lines of 11 characters
  EXPECT_EQ(trimmed(err_.view()), "E-LLDAF,MAXL problem");
}

// none.bin has records but no CMDF header: both reading actions report found false and raise no
// error. Bad arguments after that give internal errors: an upper-case action, a three-letter
// header, and a record length of 300 that exceeds MMLINE.
TEST_F(TextBlocksTest, MissingHeaderIsNoErrorAndBadArgumentsAreInternalErrors) {
  write_file("none.bin", frame({Rec().text("XXXX"), Rec().text("YYYY")}));
  Terminal term;
  const i4 block = take_unit();
  const i4 out = take_unit();
  ASSERT_EQ(rt::open(block, "none.bin", kUnformatted), 0);
  ASSERT_EQ(rt::open(out, "out.txt", {rt::OpenStatus::New}), 0);
  for (std::string_view action : {"4btot", "4bto4b"}) {
    bool found = true;
    i4 n = 0;
    // Argument order differs by action: 4btot takes the text unit first and the block second,
    // while 4bto4b takes the source block first and the destination second.
    KLDT4B(action, action == "4btot" ? out : block, action == "4btot" ? block : out, 0, "CMDF", found, n, err_);
    EXPECT_FALSE(found) << action;
    EXPECT_FALSE(err_.is_error()) << action << err_.str();
  }
  bool found = false;
  i4 n = 0;
  KLDT4B("TTO4B", out, block, 0, "CMDF", found, n, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Unexpected ACTION");
  err_ = "";
  KLDT4B("tto4b", out, block, 0, "CMD", found, n, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-HEADER problem");
  err_ = "";
  KLDT4B("dto4b", out, block, 300, "CMDF", found, n, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-MMLINE is too small");
}

}  // namespace
}  // namespace kel::test
