// Creation Information in the four file-type forms.
#include "services/creation_info.h"

#include <string>

#include "platform/files.h"
#include "platform/records.h"
#include "services/named_file_open.h"
#include "services/run_state.h"
#include "session_fixture.h"

namespace kel::test {
namespace {

using CreationInfoTest = SessionTest;

// The program name and release text are what WRCREF writes and what the echoes show.
const std::string kProgram = "keldrovan";
const std::string kRelease(kReleaseText);

// Pads with blanks to n, or cuts to n when longer.
std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// Opens name on a new unit through the named-file opener.
i4 open_file(std::string_view name, std::string_view status, std::string_view type, Chars err) {
  const i4 unit = take_unit();
  bool opened = false;
  i4 acrec = 0;
  // Opening an old file through OPSFPN also reads and echoes its creation information, as the
  // tests below check.
  OPSFPN(unit, name, status, type, 0, acrec, opened, err);
  EXPECT_TRUE(opened) << name << " " << err.str();
  return unit;
}

// The text with every creation stamp "at hh:mm:ss on DD-MON-YYYY" made "at STAMP".
std::string stamps_marked(const std::string& text) {
  // In the shape, '9' stands for a digit, 'A' for a capital letter, and any other character must
  // match itself.
  const std::string_view shape = "at 99:99:99 on 99-AAA-9999";
  auto fits = [&](std::size_t p) {
    for (std::size_t i = 0; i < shape.size(); ++i) {
      const char c = text[p + i];
      const char want = shape[i];
      if (want == '9' ? !(c >= '0' && c <= '9') : want == 'A' ? !(c >= 'A' && c <= 'Z') : c != want) return false;
    }
    return true;
  };
  std::string out;
  std::size_t p = 0;
  // Replaces matches left to right without overlap. A tail shorter than the shape is copied as it
  // is.
  while (p < text.size()) {
    if (p + shape.size() <= text.size() && fits(p)) {
      out += "at STAMP";
      p += shape.size();
    } else {
      out += text[p++];
    }
  }
  return out;
}

const std::string kStampedEcho =
    "  !  This file was created at STAMP by the program\n  !    keldrovan\n"
    "  !  which accesses some of the routines in the KALIDOR software release\n"
    "  !    <KALIDOR  Release 8.0-001   October 2003>\n";

// A header file begins with an XXCR array of 2 strings of 70, holding program and release, then an
// XXCD array of one 70-character string holding the stamp. Writing them prints nothing.
TEST_F(CreationInfoTest, NewHeaderArrayFileBeginsWithItsTwoArraysAndNeitherIsEchoed) {
  Terminal term;
  i4 unit = open_file("new.har", "new", "header", err_);
  WRCREF(unit, kProgram, "header", err_);
  ASSERT_FALSE(err_.is_error()) << err_.str();
  rt::close(unit);
  const std::string out = term.take();
  EXPECT_FALSE(contains(out, "XXC")) << out;

  const auto recs = records_of(read_file("new.har"));
  ASSERT_GE(recs.size(), 6u);
  EXPECT_EQ(recs[0], "XXCR");
  EXPECT_EQ(recs[1].substr(0, 10), "    1CFULL");
  EXPECT_EQ(recs[1].substr(10, 70), padded("CREATION INFORMATION", 70));
  EXPECT_EQ(recs[1].substr(80), Rec().i4v(2).i4v(2).i4v(70).bytes());  // 2 strings of 70
  std::size_t xxcd = 0;
  std::string texts;
  for (std::size_t i = 2; i < recs.size(); ++i) {
    if (recs[i] == "XXCD") xxcd = i;
    texts += recs[i];
  }
  ASSERT_GT(xxcd, 2u);
  EXPECT_EQ(recs[xxcd + 1].substr(0, 10), "    1CFULL");
  EXPECT_EQ(recs[xxcd + 1].substr(80), Rec().i4v(2).i4v(1).i4v(70).bytes());  // 1 string of 70
  EXPECT_TRUE(contains(texts, padded(kProgram, 70) + padded(kRelease, 70)));
  // The stamp takes 26 characters, so after marking, 70 - 26 = 44 blanks remain.
  EXPECT_TRUE(contains(stamps_marked(texts), "at STAMP" + std::string(44, ' ')));

  unit = open_file("new.har", "old", "header", err_);
  EXPECT_FALSE(err_.is_error()) << err_.str();
  EXPECT_TRUE(contains(stamps_marked(term.take()), kStampedEcho));
  // The first record the next reader sees is the 4-byte XXCR.
  rt::RecordReader first(unit);  // the opener leaves the file at its start
  EXPECT_EQ(first.size(), 4u);
}

// An unformatted file gets CREI and then one record of 4 blanks + 70 + 70 = 144 characters,
// followed by a 70-character stamp: 214 in all.
TEST_F(CreationInfoTest, UnformattedFileGetsTheCreiRecordAndThe214ByteRecord) {
  Terminal term;
  i4 unit = open_file("new.bin", "new", "unformatted", err_);
  WRCREF(unit, kProgram, "unformatted", err_);
  rt::RecordWriter(unit).put_text("NEXT").finish();
  rt::close(unit);
  const auto recs = records_of(read_file("new.bin"));
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0], "CREI");
  ASSERT_EQ(recs[1].size(), 214u);
  EXPECT_EQ(recs[1].substr(0, 144), "    " + padded(kProgram, 70) + padded(kRelease, 70));
  EXPECT_EQ(recs[1].substr(144, 3), "at ");

  term.take();
  unit = open_file("new.bin", "old", "unformatted", err_);
  EXPECT_TRUE(contains(stamps_marked(term.take()), kStampedEcho));
  rt::RecordReader next(unit);  // left after the two records
  EXPECT_EQ(next.size(), 4u);
}

// An older 144-byte record with no stamp is still read. The echo leaves blanks where the stamp
// would go.
TEST_F(CreationInfoTest, OlderUnformattedFormWithoutStampIsRead) {
  const std::string texts = "    " + padded(kProgram, 70) + padded(kRelease, 70);
  write_file("old.bin", frame({Rec().text("CREI"), Rec().text(texts), Rec().text("DATA")}));
  Terminal term;
  const i4 unit = open_file("old.bin", "old", "unformatted", err_);
  EXPECT_FALSE(err_.is_error()) << err_.str();
  EXPECT_TRUE(contains(term.take(), "  !  This file was created   by the program\n  !    keldrovan\n"));
  rt::RecordReader next(unit);
  Text<4> word;
  next.get_text(word);
  EXPECT_EQ(word.str(), "DATA");
}

// A formatted file gets CREI and two 70-character lines with no stamp. A print file gets the echo
// form itself, indented by one blank.
TEST_F(CreationInfoTest, TextAndPrintFilesGetTheirForms) {
  Terminal term;
  i4 unit = open_file("new.txt", "new", "formatted", err_);
  WRCREF(unit, kProgram, "formatted", err_);
  rt::close(unit);
  EXPECT_EQ(read_file("new.txt"), "CREI\n" + padded(kProgram, 70) + "\n" + padded(kRelease, 70) + "\n");
  term.take();
  unit = open_file("new.txt", "old", "formatted", err_);
  EXPECT_TRUE(contains(term.take(), "  !  This file was created   by the program\n  !    keldrovan\n"));

  unit = open_file("new.prn", "new", "print", err_);
  WRCREF(unit, kProgram, "print", err_);
  rt::close(unit);
  EXPECT_TRUE(contains(stamps_marked(read_file("new.prn")),
                       "\n ! This file was created at STAMP by the program\n !  keldrovan\n"
                       " ! which accesses some of the routines in the KALIDOR software release\n"
                       " !  <KALIDOR  Release 8.0-001   October 2003>\n"))
      << read_file("new.prn");
}

// Without a CREI record the opener says so and rewinds, so the next read gets the first record,
// even one shorter than four bytes, or nothing from an empty file.
TEST_F(CreationInfoTest, FileWithoutCreationInformationIsReadFromItsStart) {
  struct Case {
    std::string name;
    std::string bytes;
    std::string first;  // the first record, as the next reader sees it
  };
  const Case cases[] = {
      {"data.bin", frame({Rec().text("DATA"), Rec().text("MORE")}), "DATA"},
      {"short.bin", frame({Rec().text("ab"), Rec().text("MORE")}), "ab"},  // too short for the word: still rewound
      {"empty.bin", "", ""},
  };
  for (const auto& c : cases) {
    write_file(c.name, c.bytes);
    Terminal term;
    const i4 unit = open_file(c.name, "old", "unformatted", err_);
    EXPECT_FALSE(err_.is_error()) << c.name << err_.str();
    EXPECT_TRUE(contains(term.take(), "  !  (There is no CREATION information on this file.)")) << c.name;
    rt::RecordReader next(unit);
    std::string got(next.size(), ' ');
    next.get_bytes(got.data(), got.size());
    EXPECT_EQ(got, c.first) << c.name;
  }
}

// A 100-blank second record is a read error that names the file type. The "xxxx" prefix, read with
// the fourth argument false, gives only a coded error.
TEST_F(CreationInfoTest, UnreadableTextsAreAReadError) {
  write_file("bad.bin", frame({Rec().text("CREI"), Rec().text(std::string(100, ' '))}));
  const std::string texts = "xxxx" + padded(kProgram, 70) + padded(kRelease, 70);
  write_file("dirty.bin", frame({Rec().text("CREI"), Rec().text(texts)}));
  Terminal term;
  i4 unit = take_unit();
  ASSERT_EQ(rt::open(unit, "bad.bin", {rt::OpenStatus::Old, rt::Access::Sequential, rt::Form::Unformatted}), 0);
  RCREPW(unit, "unformatted", true, 0, err_);
  EXPECT_EQ(trimmed(err_.view()), "E--ERROR READING CREATION INFORMATION");
  const std::string out = term.take();
  EXPECT_TRUE(contains(out, " **ERROR reading Creation Information from this file.")) << out;
  EXPECT_TRUE(contains(out, "(FILE TYPE IS 'unformatted'.)")) << out;

  err_ = "";
  ASSERT_EQ(rt::open(unit, "dirty.bin", {rt::OpenStatus::Old, rt::Access::Sequential, rt::Form::Unformatted}), 0);
  RCREPW(unit, "unformatted", false, 0, err_);
  EXPECT_EQ(trimmed(err_.view()), "E--TYPE: 3  POSITION: 210");
}

// Type words ignore case but not length: "header " with its trailing blank is refused. A print
// file cannot be read back, which is fatal.
TEST_F(CreationInfoTest, TypeWordsAreMatchedAtTheirExactLength) {
  Terminal term;
  const i4 unit = open_file("new.txt", "new", "formatted", err_);
  WRCREF(unit, kProgram, "FORMATTED", err_);
  EXPECT_FALSE(err_.is_error());
  WRCREF(unit, kProgram, "header ", err_);
  EXPECT_EQ(trimmed(err_.view()), "E-UNEXPECTED FILE TYPE");
  err_ = "";
  RCREPW(unit, "print", true, 0, err_);
  EXPECT_EQ(trimmed(err_.view()), "E-Print file creation read error");
  EXPECT_TRUE(contains(term.take(), "A fatal error has occurred"));
}

// RELINF blank-pads the release text to 70 characters or cuts it to the target's size. ECHPRV
// prints the program banner.
TEST_F(CreationInfoTest, ReleaseTextAndBanner) {
  Terminal term;
  Text<70> release;
  Text<20> cut;
  RELINF(release, err_);
  RELINF(cut, err_);
  EXPECT_EQ(release.str(), padded(kRelease, 70));
  EXPECT_EQ(cut.str(), kRelease.substr(0, 20));
  EXPECT_EQ(KLRUN.runi(14), 80001);
  ECHPRV(kProgram, err_);
  EXPECT_TRUE(contains(term.take(),
                       " keldrovan\n   This program accesses some of the routines in the KALIDOR software "
                       "release\n <KALIDOR  Release 8.0-001   October 2003>\n"));
}

}  // namespace
}  // namespace kel::test
