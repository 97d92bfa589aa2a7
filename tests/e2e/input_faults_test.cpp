// Whole runs on input that the program refuses as the user's fault: the
// program's own report, exit status 1, and never the internal-error notice
// (which is for what no input can cause).
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace kel
