#include "platform/records.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fault.h"
#include "platform/files.h"
#include "platform/status.h"
#include "support/test_support.h"
#include "unit_fixture.h"

namespace kel::rt {
namespace {

constexpr i4 kUnit = 21;

OpenOptions unformatted(OpenStatus status = OpenStatus::Unknown) {
  OpenOptions o;
  o.status = status;
  o.form = Form::Unformatted;
  return o;
}

std::string le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
  return s;
}

// A record as the file holds it: length, bytes, length.
std::string framed(std::string_view bytes) {
  return le32(static_cast<std::uint32_t>(bytes.size())) + std::string(bytes) + le32(static_cast<std::uint32_t>(bytes.size()));
}

i4 write_ints(i4 unit, std::vector<i4> v) { return RecordWriter(unit).put_ints(v).finish(); }

// The first int of the next record, or the read's status as a negative value minus 1000.
i4 first_int(i4 unit) {
  RecordReader r(unit);
  i4 v = 0;
  if (!r.get_int(v)) return -1000 - r.status();
  return v;
}

using Records = UnitTest;

TEST_F(Records, FramingOfRecordsOfZeroFourAndHundredBytes) {
  ASSERT_EQ(open(kUnit, "f.bin", unformatted(OpenStatus::New)), kOk);
  EXPECT_EQ(RecordWriter(kUnit).put_real(1.0f).finish(), kOk);
  EXPECT_EQ(RecordWriter(kUnit).finish(), kOk);
  std::string hundred(100, 'x');
  for (std::size_t i = 0; i < hundred.size(); ++i) hundred[i] = static_cast<char>(i);
  EXPECT_EQ(RecordWriter(kUnit).put_text(hundred).finish(), kOk);
  ASSERT_EQ(close(kUnit), kOk);

  const std::string one_f = std::string("\x00\x00\x80\x3f", 4);  // 1.0f, little-endian
  EXPECT_EQ(test::read_file(dir.file("f.bin")), framed(one_f) + framed("") + framed(hundred));
  EXPECT_EQ(framed(one_f).substr(0, 4), std::string("\x04\x00\x00\x00", 4));
}

TEST_F(Records, ReadTakesWholeRecordAndFewerItemsButNotMore) {
  ASSERT_EQ(open(kUnit, "f.bin", unformatted()), kOk);
  ASSERT_EQ(write_ints(kUnit, {1, 2, 3}), kOk);
  ASSERT_EQ(write_ints(kUnit, {4}), kOk);
  ASSERT_EQ(rewind(kUnit), kOk);

  {
    RecordReader r(kUnit);  // takes one of three: the rest of the record is passed over
    i4 v = 0;
    ASSERT_EQ(r.status(), kOk);
    EXPECT_EQ(r.size(), 12u);
    EXPECT_TRUE(r.get_int(v));
    EXPECT_EQ(v, 1);
  }
  {
    RecordReader r(kUnit);
    i4 two[2] = {7, 7};
    EXPECT_FALSE(r.get_ints(two));
    EXPECT_EQ(r.status(), kRecordTooShort);
    EXPECT_EQ(two[0], 7);  // nothing stored
  }
  for (int i = 0; i < 2; ++i) {
    RecordReader r(kUnit);
    EXPECT_EQ(r.status(), kEndOfFile);
  }
}

TEST_F(Records, BackspaceAndWriteAfterBackspaceTruncates) {
  ASSERT_EQ(open(kUnit, "f.bin", unformatted()), kOk);
  for (i4 i = 1; i <= 4; ++i) ASSERT_EQ(write_ints(kUnit, {i}), kOk);
  // Positioned after record 4: two back, then a read gives record 3.
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(backspace(kUnit), kOk);
  EXPECT_EQ(first_int(kUnit), 3);
  // Back over record 3 and write in its place: record 4 is gone.
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(write_ints(kUnit, {30}), kOk);
  ASSERT_EQ(rewind(kUnit), kOk);
  EXPECT_EQ(first_int(kUnit), 1);
  EXPECT_EQ(first_int(kUnit), 2);
  EXPECT_EQ(first_int(kUnit), 30);
  EXPECT_EQ(first_int(kUnit), -1000 - kEndOfFile);
  EXPECT_EQ(unit_file_size(kUnit), 3 * 12);
  // Backspace at the start does nothing.
  ASSERT_EQ(rewind(kUnit), kOk);
  EXPECT_EQ(backspace(kUnit), kOk);
  EXPECT_EQ(first_int(kUnit), 1);
}

TEST_F(Records, WriteAfterReadOrRewindMakesTheLastRecord) {
  ASSERT_EQ(open(kUnit, "f.bin", unformatted()), kOk);
  for (i4 i = 1; i <= 3; ++i) ASSERT_EQ(write_ints(kUnit, {i}), kOk);
  ASSERT_EQ(rewind(kUnit), kOk);
  EXPECT_EQ(first_int(kUnit), 1);
  ASSERT_EQ(write_ints(kUnit, {20}), kOk);
  ASSERT_EQ(rewind(kUnit), kOk);
  EXPECT_EQ(first_int(kUnit), 1);
  EXPECT_EQ(first_int(kUnit), 20);
  EXPECT_EQ(first_int(kUnit), -1000 - kEndOfFile);
  ASSERT_EQ(rewind(kUnit), kOk);
  ASSERT_EQ(write_ints(kUnit, {10}), kOk);
  EXPECT_EQ(unit_file_size(kUnit), 12);
}

// The non-blank heads a unit kept, as one text ("ABCD EFGH "), or "unknown".
std::string kept_heads(i4 unit) {
  std::span<const RecordHead> heads;
  if (!known_record_heads(unit, heads)) return "unknown";
  std::string list;
  for (const RecordHead& h : heads) list.append(h.text, kRecordHead).push_back(' ');
  return list;
}

i4 write_text(i4 unit, std::string_view text) { return RecordWriter(unit).put_text(text).finish(); }

TEST_F(Records, AReaderOfTheFirstBytesPassesOverTheRestOfEachRecord) {
  ASSERT_EQ(open(kUnit, "f.bin", unformatted(OpenStatus::New)), kOk);
  const std::string big(std::size_t{3} << 19, 'b');  // longer than a unit's buffer
  for (std::string_view t : {std::string_view("ab"), std::string_view("abcd"), std::string_view(big), std::string_view("wxyz!")})
    ASSERT_EQ(write_text(kUnit, t), kOk);
  ASSERT_EQ(rewind(kUnit), kOk);
  for (std::string_view want : {"ab", "abcd", "bbbb", "wxyz"}) {
    RecordReader r(kUnit, 4);
    ASSERT_EQ(r.status(), kOk);
    EXPECT_EQ(r.size(), want.size());
    Text<4> got;
    EXPECT_EQ(r.get_text(got), want.size() == 4) << want;
    if (want.size() == 4) {
      EXPECT_EQ(got.view(), want);
    }
    EXPECT_FALSE(r.skip(1));  // nothing beyond the bytes asked for
  }
  EXPECT_EQ(RecordReader(kUnit, 4).status(), kEndOfFile);
  ASSERT_EQ(close(kUnit), kOk);
}

TEST_F(Records, AUnitKeepsTheHeadsOfTheRecordsThatMakeUpItsFile) {
  ASSERT_EQ(open(kUnit, "f.bin", unformatted(OpenStatus::New)), kOk);
  EXPECT_EQ(kept_heads(kUnit), "");
  for (std::string_view t : {"ABCD", "    data", "EFGHIJ", "wxyz"}) ASSERT_EQ(write_text(kUnit, t), kOk);
  EXPECT_EQ(kept_heads(kUnit), "ABCD EFGH wxyz ");
  // A write after a backspace or a read makes its record the last one.
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(write_text(kUnit, "    more"), kOk);
  EXPECT_EQ(kept_heads(kUnit), "ABCD ");
  ASSERT_EQ(rewind(kUnit), kOk);
  EXPECT_EQ(first_int(kUnit), 0x44434241);
  ASSERT_EQ(write_text(kUnit, "QRST"), kOk);
  EXPECT_EQ(kept_heads(kUnit), "ABCD QRST ");
  ASSERT_EQ(endfile(kUnit), kOk);
  ASSERT_EQ(rewind(kUnit), kOk);
  ASSERT_EQ(endfile(kUnit), kOk);
  EXPECT_EQ(kept_heads(kUnit), "");
  // A record too short for a head leaves the file to be read back.
  ASSERT_EQ(write_text(kUnit, "AB"), kOk);
  EXPECT_EQ(kept_heads(kUnit), "unknown");
  ASSERT_EQ(close(kUnit), kOk);

  // A file that held records when it was opened is known as far as the unit
  // read it from its first record.
  ASSERT_EQ(open(kUnit, "f.bin", unformatted(OpenStatus::Old)), kOk);
  EXPECT_EQ(kept_heads(kUnit), "unknown");
  EXPECT_EQ(first_int(kUnit), -1000 - kRecordTooShort);
  EXPECT_EQ(kept_heads(kUnit), "unknown");
  ASSERT_EQ(rewind(kUnit), kOk);
  ASSERT_EQ(write_text(kUnit, "NEW1"), kOk);
  EXPECT_EQ(kept_heads(kUnit), "NEW1 ");
  ASSERT_EQ(write_text(kUnit, "    data"), kOk);
  ASSERT_EQ(close(kUnit), kOk);
  ASSERT_EQ(open(kUnit, "f.bin", unformatted(OpenStatus::Old)), kOk);
  ASSERT_EQ(skip_record(kUnit), kOk);
  EXPECT_EQ(kept_heads(kUnit), "unknown");
  ASSERT_EQ(skip_record(kUnit), kOk);  // records passed over count as read
  EXPECT_EQ(kept_heads(kUnit), "NEW1 ");
  ASSERT_EQ(write_text(kUnit, "ZZZZ"), kOk);
  EXPECT_EQ(kept_heads(kUnit), "NEW1 ZZZZ ");
  ASSERT_EQ(close(kUnit), kOk);
}

TEST_F(Records, AfterTheEndBackspaceLeavesTheFileAtItsEnd) {
  // Read to the end, step back once, write: the record is added, nothing lost.
  ASSERT_EQ(open(kUnit, "f.bin", unformatted()), kOk);
  for (i4 i = 1; i <= 2; ++i) ASSERT_EQ(write_ints(kUnit, {i}), kOk);
  ASSERT_EQ(rewind(kUnit), kOk);
  while (first_int(kUnit) >= 0) {
  }
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(write_ints(kUnit, {3}), kOk);
  ASSERT_EQ(rewind(kUnit), kOk);
  for (i4 i = 1; i <= 3; ++i) EXPECT_EQ(first_int(kUnit), i);
}

TEST_F(Records, DamagedFramingIsAnErrorWithoutAllocation) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"length beyond the file", le32(0x7FFFFFF0u) + "abcd" + le32(4)},
      {"trailer differs", le32(4) + "abcd" + le32(5)},
      {"cut in the trailer", le32(4) + "abcd" + std::string("\x04\x00", 2)},
      {"cut in the leading length", std::string("\x04\x00", 2)},
      {"huge length", le32(0xFFFFFFFFu)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::write_file(dir.file("bad.bin"), framed("ok") + c.bytes);
    ASSERT_EQ(open(kUnit, "bad.bin", unformatted(OpenStatus::Old)), kOk);
    EXPECT_EQ(RecordReader(kUnit).status(), kOk);
    EXPECT_EQ(RecordReader(kUnit).status(), kBadFraming);
    EXPECT_EQ(skip_record(kUnit), kBadFraming);
    ASSERT_EQ(close(kUnit), kOk);
  }
}

TEST_F(Records, SkipRecordAndLargeRecordsRoundTrip) {
  ASSERT_EQ(open(kUnit, "f.bin", unformatted()), kOk);
  std::vector<float> big(300000);  // larger than one block of the buffer
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<float>(i) * 0.5f;
  ASSERT_EQ(write_ints(kUnit, {1}), kOk);
  ASSERT_EQ(RecordWriter(kUnit).put_int(7).put_reals(big).put_text("END ").finish(), kOk);
  ASSERT_EQ(write_ints(kUnit, {3}), kOk);
  ASSERT_EQ(rewind(kUnit), kOk);
  EXPECT_EQ(skip_record(kUnit), kOk);
  {
    RecordReader r(kUnit);
    ASSERT_EQ(r.status(), kOk);
    i4 head = 0;
    std::vector<float> back(big.size());
    Text<4> tail;
    EXPECT_TRUE(r.get_int(head));
    EXPECT_TRUE(r.get_reals(back));
    EXPECT_TRUE(r.get_text(tail));
    EXPECT_EQ(head, 7);
    EXPECT_EQ(back, big);
    EXPECT_EQ(tail.view(), "END ");
    EXPECT_EQ(r.remaining(), 0u);
  }
  EXPECT_EQ(first_int(kUnit), 3);
  // Back over the last and the large record.
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(backspace(kUnit), kOk);
  EXPECT_EQ(skip_record(kUnit), kOk);
  EXPECT_EQ(first_int(kUnit), 3);
}

TEST_F(Records, DirectAccessRecordsByNumber) {
  OpenOptions o = unformatted();
  o.access = Access::Direct;
  o.recl = 12;
  ASSERT_EQ(open(kUnit, "d.bin", o), kOk);
  for (i4 n : {1, 2, 4}) {
    const std::string s = "record " + std::to_string(n);
    ASSERT_EQ(write_direct(kUnit, n, s.data(), s.size()), kOk);
  }
  const std::string three = "third  rec12";
  ASSERT_EQ(write_direct(kUnit, 3, three.data(), three.size()), kOk);
  char buf[12];
  ASSERT_EQ(read_direct(kUnit, 3, buf, sizeof buf), kOk);
  EXPECT_EQ(std::string(buf, 12), three);
  ASSERT_EQ(read_direct(kUnit, 2, buf, sizeof buf), kOk);
  EXPECT_EQ(std::string(buf, 12), std::string("record 2") + std::string(4, '\0'));
  EXPECT_EQ(read_direct(kUnit, 5, buf, sizeof buf), kNoSuchRecord);
  EXPECT_EQ(read_direct(kUnit, 0, buf, sizeof buf), kNoSuchRecord);
  EXPECT_EQ(read_direct(kUnit, 1, buf, 13), kRecordTooShort);
  EXPECT_EQ(write_direct(kUnit, 1, "0123456789abc", 13), kRecordTooLong);
  EXPECT_EQ(unit_file_size(kUnit), 48);
  // A record rewritten after its block was read ahead is read back new.
  ASSERT_EQ(read_direct(kUnit, 1, buf, sizeof buf), kOk);
  ASSERT_EQ(write_direct(kUnit, 2, "changed", 7), kOk);
  ASSERT_EQ(read_direct(kUnit, 2, buf, 7), kOk);
  EXPECT_EQ(std::string(buf, 7), "changed");
  ASSERT_EQ(close(kUnit), kOk);
  EXPECT_EQ(test::read_file(dir.file("d.bin")).substr(24, 12), three);

  // Formatted records are padded with blanks.
  o.form = Form::Formatted;
  o.recl = 6;
  ASSERT_EQ(open(kUnit, "t.txt", o), kOk);
  ASSERT_EQ(write_direct(kUnit, 2, "ab", 2), kOk);
  ASSERT_EQ(close(kUnit), kOk);
  EXPECT_EQ(test::read_file(dir.file("t.txt")), std::string(6, '\0') + "ab    ");
}

TEST_F(Records, ByteStreams) {
  OpenOptions o = unformatted();
  o.access = Access::Stream;
  ASSERT_EQ(open(kUnit, "s.bin", o), kOk);
  ASSERT_EQ(stream_write(kUnit, "\xFD" "abc", 4), kOk);
  ASSERT_EQ(rewind(kUnit), kOk);
  char buf[8] = {};
  std::size_t got = 0;
  EXPECT_EQ(stream_read(kUnit, buf, 2, got), kOk);
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(stream_read(kUnit, buf, 8, got), kEndOfFile);
  EXPECT_EQ(std::string(buf, got), "bc");
  EXPECT_EQ(stream_read(kUnit, buf, 8, got), kEndOfFile);
  EXPECT_EQ(got, 0u);
}

TEST_F(Records, TextLines) {
  test::write_file(dir.file("in.txt"), "one\r\ntwo\n\nthree\r\r\nlast");
  OpenOptions o;
  o.status = OpenStatus::Old;
  ASSERT_EQ(open(kUnit, "in.txt", o), kOk);
  std::string line;
  std::vector<std::string> lines;
  while (read_line(kUnit, line) == kOk) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "three\r", "last"}));
  EXPECT_EQ(read_line(kUnit, line), kEndOfFile);

  // Backspace over lines: after the end, after an unterminated last line, and at the start.
  ASSERT_EQ(backspace(kUnit), kOk);  // leaves the end-of-file position
  EXPECT_EQ(read_line(kUnit, line), kEndOfFile);
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(read_line(kUnit, line), kOk);
  EXPECT_EQ(line, "last");
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(read_line(kUnit, line), kOk);
  EXPECT_EQ(line, "");

  // A write ends its line with LF only and replaces what followed; after an
  // unterminated last line it starts a new line.
  ASSERT_EQ(write_line(kUnit, "new"), kOk);
  ASSERT_EQ(close(kUnit), kOk);
  EXPECT_EQ(test::read_file(dir.file("in.txt")), "one\r\ntwo\n\nnew\n");
  test::write_file(dir.file("open.txt"), "a");
  ASSERT_EQ(open(kUnit, "open.txt", o), kOk);
  ASSERT_EQ(read_line(kUnit, line), kOk);
  ASSERT_EQ(write_line(kUnit, "b"), kOk);
  ASSERT_EQ(close(kUnit), kOk);
  EXPECT_EQ(test::read_file(dir.file("open.txt")), "a\nb\n");
}

TEST_F(Records, LongLinesAcrossBlocks) {
  const std::string long_line(1 << 20, 'q');
  OpenOptions o;
  ASSERT_EQ(open(kUnit, "long.txt", o), kOk);
  ASSERT_EQ(write_line(kUnit, "first"), kOk);
  ASSERT_EQ(write_line(kUnit, long_line), kOk);
  ASSERT_EQ(write_line(kUnit, "after"), kOk);
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(backspace(kUnit), kOk);
  std::string line;
  std::int64_t length = 0;
  ASSERT_EQ(read_line(kUnit, line, long_line.size(), &length), kOk);
  EXPECT_EQ(line, long_line);
  EXPECT_EQ(length, static_cast<std::int64_t>(long_line.size()));
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(backspace(kUnit), kOk);
  ASSERT_EQ(read_line(kUnit, line), kOk);
  EXPECT_EQ(line, "first");
}

// The lines of a text as the readers must give them: split at line feeds,
// one carriage return before each dropped; no line after a final line feed.
std::vector<std::string> expected_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t lf = text.find('\n', from);
    const std::size_t end = lf == std::string::npos ? text.size() : lf;
    std::string line = text.substr(from, end - from);
    if (lf != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    from = lf == std::string::npos ? text.size() : lf + 1;
  }
  return lines;
}

// A line is kept only up to the bound asked for, counted whole, and given in
// parts that join to the whole; carriage returns at the edge of a part or of
// the unit's buffer are dropped only before a line feed.
TEST_F(Records, LinesAreKeptUpToTheirBoundAndReadInParts) {
  const std::size_t block = std::size_t{1} << 19;  // the unit's buffer
  std::vector<std::string> texts = {
      "abc\r\nde\rf\r\r\n\n\rx", "\r\n\r\n", "ab\rc\rd\r\ne", "no line feed", std::string(600, 'w') + "\r\nz\n",
      std::string(block - 1, 'a') + "\r\nb\r",  // a carriage return ends the buffer, its line feed begins the next
      std::string(block - 2, 'a') + "\r\r\nb"};
  for (const std::string& text : texts) {
    const std::vector<std::string> want = expected_lines(text);
    test::write_file("lines.txt", text);
    for (std::size_t max : {std::size_t{2}, std::size_t{3}, std::size_t{5}, kLineKeep, block}) {
      SCOPED_TRACE(std::to_string(text.size()) + " bytes, parts of " + std::to_string(max));
      ASSERT_EQ(open(kUnit, "lines.txt", OpenOptions{}), kOk);
      for (const std::string& w : want) {
        std::string whole, part;
        bool more = false, continued = false;
        do {
          ASSERT_EQ(read_line_part(kUnit, part, max, continued, more), kOk);
          EXPECT_LE(part.size(), max);
          whole += part;
          continued = true;
        } while (more);
        EXPECT_EQ(whole, w);
      }
      std::string part;
      bool more = false;
      EXPECT_EQ(read_line_part(kUnit, part, max, false, more), kEndOfFile);
      ASSERT_EQ(rewind(kUnit), kOk);
      for (const std::string& w : want) {
        std::string line;
        std::int64_t length = -1;
        ASSERT_EQ(read_line(kUnit, line, max, &length), kOk);
        EXPECT_EQ(line, w.substr(0, max));
        EXPECT_EQ(length, static_cast<std::int64_t>(w.size()));
      }
      std::string line;
      EXPECT_EQ(read_line(kUnit, line), kEndOfFile);
      ASSERT_EQ(close(kUnit), kOk);
    }
  }
}

// A line longer than the address space allows is read in bounded memory
// (a sparse file costs no disk space).
TEST_F(Records, AnEndlessLineCostsNoMemory) {
  test::write_file("huge.txt", "x");
  constexpr std::int64_t kHuge = std::int64_t{300} << 20;
  ASSERT_EQ(::truncate("huge.txt", kHuge), 0);
  {
    FILE* f = std::fopen("huge.txt", "a");
    ASSERT_NE(f, nullptr);
    std::fputs("\nnext\n", f);
    std::fclose(f);
  }
  const int status = test::run_in_child([kHuge] {
    test::limit_address_space(256 << 20);
    ASSERT_EQ(open(kUnit, "huge.txt", OpenOptions{}), kOk);
    std::string line;
    std::int64_t length = 0;
    ASSERT_EQ(read_line(kUnit, line, kLineKeep, &length), kOk);
    ASSERT_EQ(line.size(), kLineKeep);
    ASSERT_EQ(length, kHuge);
    ASSERT_EQ(read_line(kUnit, line), kOk);
    ASSERT_EQ(line, "next");
    std::_Exit(0);
  });
  EXPECT_EQ(status, 0);
}

// A unit whose block buffer cannot be had reports it as the status of the
// read or write that needed it, never by ending the process, and takes the
// next one once the buffer is there.
TEST_F(Records, AUnitBufferThatCannotBeHadIsAStatus) {
  test::write_file("small.txt", "line\n");
  std::string line;
  ASSERT_EQ(open(kUnit, "small.txt", OpenOptions{}), kOk);
  arm_fault(FaultOp::Buffer, kUnit, 1, kNoMemory);
  EXPECT_EQ(read_line(kUnit, line), kNoMemory);
  ASSERT_EQ(read_line(kUnit, line), kOk);
  EXPECT_EQ(line, "line");
  ASSERT_EQ(close(kUnit), kOk);

  OpenOptions fresh;
  fresh.status = OpenStatus::New;
  ASSERT_EQ(open(kUnit, "new.txt", fresh), kOk);
  arm_fault(FaultOp::Buffer, kUnit, 1, kNoMemory);
  EXPECT_EQ(write_line(kUnit, "lost"), kNoMemory);
  ASSERT_EQ(write_line(kUnit, "kept"), kOk);
  ASSERT_EQ(close(kUnit), kOk);
  EXPECT_EQ(test::read_file("new.txt"), "kept\n");
}

TEST_F(Records, OperationsOfTheWrongKindAreRefused) {
  ASSERT_EQ(open(kUnit, "f.bin", unformatted()), kOk);
  std::string line;
  EXPECT_EQ(write_line(kUnit, "x"), kWrongAccess);
  EXPECT_EQ(read_line(kUnit, line), kWrongAccess);
  char b[4];
  EXPECT_EQ(read_direct(kUnit, 1, b, 4), kWrongAccess);
  EXPECT_EQ(RecordReader(kUnit + 1).status(), kNotConnected);
  EXPECT_EQ(RecordWriter(kUnit + 1).put_int(1).finish(), kNotConnected);
  EXPECT_EQ(RecordReader(1000).status(), kBadUnit);
  ASSERT_EQ(close(kUnit), kOk);

  OpenOptions ro = unformatted(OpenStatus::Old);
  ro.action = Action::Read;
  ASSERT_EQ(open(kUnit, "f.bin", ro), kOk);
  EXPECT_EQ(RecordWriter(kUnit).put_int(1).finish(), kWrongAccess);
  EXPECT_EQ(endfile(kUnit), kWrongAccess);
}

TEST_F(Records, InjectedFaultsReachTheCaller) {
  ASSERT_EQ(open(kUnit, "f.bin", unformatted()), kOk);
  arm_fault(FaultOp::Write, kUnit, 2, ENOSPC);
  EXPECT_EQ(write_ints(kUnit, {1}), kOk);
  EXPECT_EQ(write_ints(kUnit, {2}), ENOSPC);
  EXPECT_EQ(write_ints(kUnit, {3}), kOk);
  arm_fault(FaultOp::Backspace, kUnit, 1, EIO);
  EXPECT_EQ(backspace(kUnit), EIO);
  arm_fault(FaultOp::Rewind, -1, 1, EIO);
  EXPECT_EQ(rewind(kUnit), EIO);
  ASSERT_EQ(rewind(kUnit), kOk);
  arm_fault(FaultOp::Read, kUnit, 1, EIO);
  EXPECT_EQ(RecordReader(kUnit).status(), EIO);
  EXPECT_EQ(first_int(kUnit), 1);
  EXPECT_EQ(first_int(kUnit), 3);
  arm_fault(FaultOp::Endfile, kUnit, 1, EIO);
  EXPECT_EQ(endfile(kUnit), EIO);
  arm_fault(FaultOp::Close, kUnit, 1, EIO);
  EXPECT_EQ(close(kUnit, true), EIO);
  EXPECT_FALSE(is_connected(kUnit));
  EXPECT_TRUE(test::file_exists(dir.file("f.bin")));  // a failed close deletes nothing
}

}  // namespace
}  // namespace kel::rt
