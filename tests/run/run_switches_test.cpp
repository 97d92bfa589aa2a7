// The run's action switches derived from the model and the options.
#include <gtest/gtest.h>

#include <string>

#include "run/command_file/run_switches.h"

namespace kel {
namespace {

// What the model offers and the options ask for, and what comes out.
struct Switches {
  // The defaults describe a model with equations, simulation and updates; the no-option flags and
  // counts start cleared.
  bool eqflag = true, displays = false, dowr = false, simulation = true, update = true, assertions = false;
  bool neq = false, nds = false, nwr = false, nosim = false, nud = false;
  Text<1> eaa;
  bool doud = false, echo = false, eqnamed = false, nas = false;
  i4 dstot = 0, dstotf = 0, numds = 0, wrtot = 0, wrtotf = 0, numwr = 0, astot = 0, astotf = 0, numas = 0, numtr = 0;

  // QGPOP receives every member, reads the no-option flags and counts, and rewrites the switches
  // in place; the error text must come back empty.
  void derive() {
    Text<70> err;
    QGPOP({eqflag, displays, dowr, simulation, update, assertions, neq, nds, nwr, nosim, nud, eaa, doud, echo,
           eqnamed, nas, dstot, dstotf, numds, wrtot, wrtotf, numwr, astot, astotf, numas, numtr},
          err);
    EXPECT_EQ(err, "");
  }
};

// NEQ clears the equations, simulation, updates, doud and eqnamed switches, whether or not NSM is
// also set.
TEST(RunSwitches, NoEquationsMeansNoSimulationNoUpdatesAndNoEquationsFile) {
  for (const bool nosim : {false, true}) {
    Switches s;
    s.neq = true;
    s.nosim = nosim;
    s.derive();
    EXPECT_FALSE(s.eqflag || s.simulation || s.update || s.doud || s.eqnamed);
  }
  Switches model_without_equations;
  model_without_equations.eqflag = false;
  model_without_equations.derive();
  EXPECT_FALSE(model_without_equations.simulation);

  // NSM alone keeps the equations and names an Equations file, but turns off the simulation and
  // doud.
  Switches no_simulation;
  no_simulation.nosim = true;
  no_simulation.derive();
  EXPECT_TRUE(no_simulation.eqflag && no_simulation.eqnamed);
  EXPECT_FALSE(no_simulation.simulation || no_simulation.doud);

  // NUD with a simulation leaves simulation and update true but doud false.
  Switches simulation;
  simulation.nud = true;
  simulation.derive();
  EXPECT_TRUE(simulation.simulation && simulation.update);
  EXPECT_FALSE(simulation.doud || simulation.eqnamed);
}

// Worked numbers: dstot 3 less dstotf 1 gives numds 2 and turns displays on. NWR turns writes off
// and sets numwr from 4 to 0, although numtr is 2. numas stays 2.
TEST(RunSwitches, CountsGrowByTheExtraStatementsUnlessSwitchedOff) {
  Switches s;
  s.dstot = 3;
  s.dstotf = 1;  // two displays added by extra statements, none in the model
  s.wrtot = s.wrtotf = 4;
  s.numwr = 4;
  s.nwr = true;
  s.numtr = 2;
  s.astot = 2;
  s.numas = 2;
  s.astotf = 2;
  s.derive();
  EXPECT_TRUE(s.displays);
  EXPECT_EQ(s.numds, 2);
  EXPECT_FALSE(s.dowr);
  EXPECT_EQ(s.numwr, 0);
  EXPECT_TRUE(s.assertions);
  EXPECT_EQ(s.numas, 2);

  // A transfer alone turns writes on, and NAS turns assertions off and zeroes numas from 5.
  Switches transfers_only;
  transfers_only.numtr = 1;
  transfers_only.nas = true;
  transfers_only.numas = 5;
  transfers_only.derive();
  EXPECT_TRUE(transfers_only.dowr);
  EXPECT_FALSE(transfers_only.assertions);
  EXPECT_EQ(transfers_only.numas, 0);
}

// A blank letter echoes only when there is no simulation, "y" always echoes, and "n" never does.
TEST(RunSwitches, EchoOfAllActivityDependsOnTheLetterAndTheSimulation) {
  struct Case {
    std::string_view letter;
    bool simulation, echo;
  };
  for (const Case& c : {Case{" ", true, false}, Case{" ", false, true}, Case{"y", true, true}, Case{"n", false, false},
                        Case{"y", false, true}, Case{"n", true, false}}) {
    Switches s;
    s.eaa = c.letter;
    s.nosim = !c.simulation;
    s.derive();
    EXPECT_EQ(s.echo, c.echo) << "letter '" << c.letter << "' simulation " << c.simulation;
  }
}

}  // namespace
}  // namespace kel
