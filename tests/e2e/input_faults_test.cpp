// Whole runs on input that the program refuses as the user's fault: the
// program's own report, exit status 1, and never the internal-error notice
// (which is for what no input can cause).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "header_array/ha_fixture.h"
#include "header_array/ha_support.h"
#include "header_array/real_array_write.h"
#include "main_job_fixture.h"
#include "platform/files.h"
#include "platform/records.h"
#include "support/test_support.h"

namespace kel {
namespace {

using test::in_order;
using test::MainJob;

constexpr std::string_view kNotice = "A fatal error has occurred";

class InputFaults : public MainJob {
 protected:
  // The name of the model's input data file.
  std::string input_data() const {
    for (const ModelFile& f : model.files)
      if (f.old) return test::input_name(f);
    return "";
  }
  // Opens a new file of the run's directory on a unit of the test's own.
  void open_new(i4 unit, const std::string& name) {
    rt::OpenOptions o;
    o.status = rt::OpenStatus::Replace;
    o.form = rt::Form::Unformatted;
    ASSERT_EQ(rt::open(unit, file(name), o), rt::kOk);
  }
  // The input data file with the arrays of the file name appended.
  void append_to_input(const std::string& name) {
    const std::string data = file(input_data());
    test::write_file(data, test::read_file(data) + test::read_file(file(name)));
  }
};

TEST_F(InputFaults, AnOptionAnswerThatIsNotAllowed) {
  EXPECT_EQ(run(test::main_job_statements(model) + "complementarity do_approx_run = maybe ;\n"), 1);
  EXPECT_TRUE(in_order(terminal, {"  complementarity do_approx_run = maybe ;\n" + std::string(34, ' ') + "?\n",
                                  "  %% Semantic error in Command file statement number",
                                  "  Expected an answer beginning with 'y' or 'n' but found 'maybe'.",
                                  "(ERROR RETURN FROM ROUTINE: CMPSOC)", "(E-No match)",
                                  "(ERROR RETURN FROM ROUTINE: Main Program)",
                                  "(The program terminated with an error.)"}));
  EXPECT_EQ(terminal.find(kNotice), std::string::npos) << terminal;
}

// Arrays that the unread transfer meets on the input file, whose labelling
// does not hold what their description records state: the damaged-array
// report names the header and the file.
TEST_F(InputFaults, ADamagedArrayMetByATransfer) {
  constexpr i4 kUnit = 61;
  struct Case {
    const char* what;
    const char* header;
    void (*write)(i4 unit, std::string_view header);
  };
  const Case cases[] = {
      // Two arguments over one set (case ignored) with sizes 2 and 3: the
      // writer stores the set's names once, 2 of them.
      {"one set of two sizes", "DMG1",
       [](i4 unit, std::string_view header) {
         const std::array<float, 6> values{1, 2, 3, 4, 5, 6};
         CharArray setnam(12, 7), stelst(1, 7), elnam(12, 3);
         setnam(1) = "REG";
         setnam(2) = "reg";
         stelst(1) = "k";
         stelst(2) = "k";
         elnam(1) = "r1";
         elnam(2) = "r2";
         elnam(3) = "r3";
         const std::array<i4, 7> elad{}, elstrt{1, 1, 0, 0, 0, 0, 0};
         Text<70> err;
         const Text<12> coefnm("COEF");
         PUT7RE(unit, header, values, 2, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 1, 1, 1, 1, 1, true, false, 2,
                coefnm.view(), true, 7, setnam.ref(), stelst.ref(), elad, elstrt, 3, elnam.ref(), "damaged", 8000,
                false, err);
         EXPECT_FALSE(err.is_error()) << err.view();
       }},
      // The description record written twice: the second is read as the set
      // information.
      {"a record written twice", "DMG2",
       [](i4 unit, std::string_view header) {
         const std::array<i4, 7> dims{2, 1, 1, 1, 1, 1, 1};
         Text<70> err, lname("damaged");
         ASSERT_TRUE(ha::write_heading("TEST", unit, header, "RE", lname.view(), dims, err));
         rt::RecordWriter again(unit);
         again.put_text("    ").put_text("RE").put_text("FULL").put_text(lname.view()).put_int(7).put_ints(dims);
         ASSERT_EQ(again.finish(), rt::kOk);
       }},
  };
  const std::string good = test::read_file(file(input_data()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::write_file(file(input_data()), good);
    open_new(kUnit, "damaged.har");
    c.write(kUnit, c.header);
    ASSERT_EQ(rt::close(kUnit), rt::kOk);
    append_to_input("damaged.har");
    EXPECT_EQ(run(test::main_job_statements(model) +
                  "xfile (new) XTR \"xtr.har\" ;\nxtransfer unread from file INDATA to file XTR ;\n"),
              1);
    EXPECT_TRUE(in_order(terminal, {std::string("%% The array at header '") + c.header +
                                        "' is damaged: its records do\n     not hold what its description record "
                                        "states.\n",
                                    "(The damaged array is on file '" + input_data() + "'.)",
                                    "(ERROR RETURN FROM ROUTINE: RDHSE)", "(E-UNEXPECTED SIZE OF DATA)",
                                    "(ERROR RETURN FROM ROUTINE: KLTRHD)", "(ERROR RETURN FROM ROUTINE: Main Program)",
                                    "(The program terminated with an error.)"}));
    EXPECT_EQ(terminal.find(kNotice), std::string::npos) << terminal;
  }
}

// A read whose array is damaged after its first block of values, which has
// gone into the coefficient's storage already (a read works on the storage
// in place). The run stops with the read's report and takes the error exit:
// the new data file, holding its Creation Information only, is kept as
// possibly incomplete and said to be, the scratch files go, and the input
// stays as it was.
TEST_F(InputFaults, AReadThatFailsAfterItsFirstBlock) {
  // With 50 goods and 13 regions, IMPINT_P (GOODS x SECTORS x REGION: 50 x
  // 51 x 13 values) takes two blocks of values on the sample data's records.
  ASSERT_TRUE(write_sample_data(std::string(KEL_SOURCE_DIR) + "/tools/keldrovan.model", {"GOODS=50", "REGION=13"}));
  const auto read = std::find_if(model.reads.begin(), model.reads.end(), [&](const ModelRead& r) {
    return model.coefficients[static_cast<std::size_t>(r.coefficient) - 1].name == "IMPINT_P";
  });
  ASSERT_NE(read, model.reads.end());
  const std::string data = file(input_data());
  const std::string good = test::read_file(data);
  const std::vector<std::string> records = test::records_of(good);
  // The array's records run from its header to the next header on the file;
  // each block is a bounds record (blanks, the count of records to come and
  // 14 bounds) and a values record.
  const std::vector<std::string> headers = test::headers_of(data);
  const auto header = std::find(headers.begin(), headers.end(), read->header);
  ASSERT_TRUE(header != headers.end() && header + 1 != headers.end());
  const auto first = std::find(records.begin(), records.end(), read->header);
  const auto next = std::find(first, records.end(), *(header + 1));
  const std::size_t values = static_cast<std::size_t>(next - records.begin()) - 1;  // the last block's values
  ASSERT_EQ(records[values - 1].size(), 64u);
  ASSERT_EQ(records[values - 3].size(), 64u) << "two blocks";

  auto file_of = [](const std::vector<std::string>& recs) {
    std::vector<test::Rec> framed;
    for (const std::string& r : recs) framed.push_back(test::Rec().text(r));
    return test::frame(framed);
  };
  ASSERT_EQ(file_of(records), good);
  // The file with the last values record replaced.
  auto last_as = [&](std::string by) {
    std::vector<std::string> recs = records;
    recs[values] = std::move(by);
    return file_of(recs);
  };
  const std::string last = records[values];
  std::string recount = last;
  const std::int32_t five = 5;
  std::memcpy(recount.data() + 4, &five, 4);
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> report;  // the read's lines before its trace, and its error text
  };
  const Case cases[] = {
      {"the file ends after the first block",
       file_of(std::vector<std::string>(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(values) - 1)),
       {"**STOP since end of file reached during\n     a read statement from unit number",
        "(ERROR RETURN FROM ROUTINE: RD7RM)", "(E--END OF FILE DURING READ)"}},
      {"the last block one value short", last_as(last.substr(0, last.size() - 4)),
       {"(ERROR RETURN FROM ROUTINE: RD7RM)", "(E-Values record not as expected)"}},
      {"the last block counts records wrongly", last_as(recount),
       {"%% The array at header '" + read->header + "' is damaged: its records do\n     not hold what its description "
        "record states.",
        "(The damaged array is on file '" + input_data() + "'.)", "(ERROR RETURN FROM ROUTINE: RD7RM)",
        "(E-UNEXPECTED SIZE OF DATA)"}},
      {"the last block without its leading blanks", last_as("xxxx" + last.substr(4)),
       {"(ERROR RETURN FROM ROUTINE: RD7RM)", "(E-Expected blanks not found)"}},
  };
  // After the read's report: the trace up to the main program, then the error exit.
  std::vector<std::string> after{"(ERROR RETURN FROM ROUTINE: SSSCRS)", "(ERROR RETURN FROM ROUTINE: M00001)",
                                 "(ERROR RETURN FROM ROUTINE: Main Program)"};
  std::vector<std::string> kept{"keldrovan", "keldrovan.vuv", "keldrovan.ziz", "run.cmf", "run.log"};
  for (const ModelFile& f : model.files) {
    kept.push_back(f.old ? test::input_name(f) : test::output_name(f));
    if (!f.old) after.push_back("(%%Information. Retained (possibly incomplete) file '" + test::output_name(f) + "'.)");
  }
  after.push_back("(The program terminated with an error.)");
  std::sort(kept.begin(), kept.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::write_file(data, c.file);
    EXPECT_EQ(run(test::main_job_statements(model)), 1);
    std::vector<std::string_view> lines{"Reading 'IMPINT_P'"};
    lines.insert(lines.end(), c.report.begin(), c.report.end());
    lines.insert(lines.end(), after.begin(), after.end());
    EXPECT_TRUE(in_order(terminal, lines));
    EXPECT_EQ(terminal.find(kNotice), std::string::npos) << terminal;
    lines.push_back("This run ended");
    EXPECT_TRUE(in_order(test::read_file(file("run.log")), lines));
    EXPECT_EQ(files(), kept);
    for (const ModelFile& f : model.files) {
      if (!f.old) {
        EXPECT_EQ(test::headers_of(file(test::output_name(f))), (std::vector<std::string>{"XXCR", "XXCD"}));
      }
    }
    EXPECT_EQ(test::read_file(data), c.file) << "the input is never changed";
  }
}

}  // namespace
}  // namespace kel
