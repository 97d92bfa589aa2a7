// Faults in statement records and tables: the Auxiliary files' are the
// user's, named as damaged; any other unit's keep the internal-error notice.
#include "engine/auxiliary/auxiliary_damage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "auxiliary_support.h"
#include "engine_fixture.h"
#include "platform/files.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgun1.h"
#include "support/test_support.h"

namespace kel {
namespace {

constexpr i4 kAxsun = 31, kExsun = 32;
constexpr std::string_view kNotice = "A fatal error has occurred";
// The line, then the trace with its blank line, each behind the terminal's column.
const std::string kDamaged =
    "  %% The Auxiliary file 'k.ziz' is damaged or does not belong to this program.\n"
    "  \n (ERROR RETURN FROM ROUTINE: QGST)\n (E-Incompatible Auxiliary files)\n";

class AuxiliaryDamage : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    test::open_new_unformatted(kAxsun, "k.ziz");
    test::open_new_unformatted(kExsun, "k.exs");
    QGUN1.AXSUN() = kAxsun;
    QGLG1(1) = true;
  }
  // What the terminal showed for one fault, the error text checked.
  std::string reported(const std::function<void()>& fault, std::string_view text) {
    err = " ";
    fault();
    EXPECT_EQ(error(), text);
    return term.take();
  }
};

TEST_F(AuxiliaryDamage, TheUnitInHandDecides) {
  const auto statement = [&] { fault_in_statement("QGST", "E-SZUB0 problem", err); };
  // No records in hand, or the extra statement file's: the program's own fault.
  EXPECT_NE(reported(statement, "E-SZUB0 problem").find(kNotice), std::string::npos);
  {
    const RecordsInHand ziz(kAxsun);
    EXPECT_EQ(reported(statement, "E-Incompatible Auxiliary files"), kDamaged);
    {
      const RecordsInHand exs(kExsun);
      const std::string out = reported(statement, "E-SZUB0 problem");
      EXPECT_NE(out.find(kNotice), std::string::npos);
      EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: QGST)\n (E-SZUB0 problem)"), std::string::npos);
    }
    // The outer records again; a room they overfill is theirs too.
    EXPECT_EQ(reported([&] { room_in_statement(13, 12, "MMNST", "QGST", err); }, "E-Incompatible Auxiliary files"),
              kDamaged);
  }
  const std::string out =
      reported([&] { room_in_statement(13, 12, "MMNST", "QGST", err); }, "E-Parameter value problem");
  EXPECT_NE(out.find("(Parameter problem with 'MMNST'.)"), std::string::npos);
  EXPECT_NE(out.find("(ERROR RETURN FROM ROUTINE: INCPAR)"), std::string::npos);
  // A file the run has closed is no longer the Auxiliary file.
  QGLG1(1) = false;
  const std::string closed =
      reported([&] { fault_in_records(kAxsun, "QGRSTI", "E-Expected ST", err); }, "E-Expected ST");
  EXPECT_NE(closed.find(kNotice), std::string::npos);
}

}  // namespace
}  // namespace kel
