// Fixture of the model's tests: the services fixture (the process's state at
// its start: the coefficient store empty, no arithmetic problem pending; the
// run state in its start-up values; the terminal captured) with the fill of
// new storages on with 0.0 (as the main program sets it).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/blocks/dxinc6.h"
#include "model/coefficient_store.h"
#include "model/formulas.h"
#include "platform/system.h"
#include "run/blocks/qgincf.h"
#include "services/services_fixture.h"

namespace kel::test {

class ModelTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    QGINCF.fill = true;
  }
  std::string error() const { return std::string(trimmed(err.view())); }

  Text<70> err;
};

// The set and subset tables a formula routine takes, made by the test.
struct TestTables {
  std::vector<i4> ssz = std::vector<i4>(12, 0);
  std::vector<i4> ssmpst = std::vector<i4>(13, 0);
  std::vector<i4> ssios = std::vector<i4>(12, 0);
  std::vector<i4> stist = std::vector<i4>(12, 0);
  std::vector<i4> elad = std::vector<i4>(12, 1);
  CharArray stelst{1, 12};
  CharArray stnm{12, 12};
  CharArray stel{12, 1};
  bool echo = true;

  // Sets the sizes of sets, given as {set, size}.
  void sizes(std::initializer_list<std::pair<i4, i4>> given) {
    for (auto [set, size] : given) ssz[static_cast<std::size_t>(set) - 1] = size;
  }
  // Appends the map of subset s (positions in its bigger set) to SSMP.
  void map(i4 s, const std::vector<i4>& positions) {
    ssmpst[static_cast<std::size_t>(s) - 1] = static_cast<i4>(DXINC6.SSMP.size()) + 1;
    DXINC6.SSMP.insert(DXINC6.SSMP.end(), positions.begin(), positions.end());
    DXINC6.DSSMP = static_cast<i4>(DXINC6.SSMP.size());
    DXINC6.allocated = true;
  }
  FormulaTables view() {
    return FormulaTables{12, ssios, echo, 12, ssz, stist, elad, stelst, stnm, 1, stel, ssmpst};
  }
  // Allocates storage csno anew to the current sizes and gives it these
  // first values (the others keep the fill).
  void storage(i4 csno, const std::vector<float>& values) {
    Text<70> e;
    CoefficientStorage& c = *keldrovan_c1.storage(csno);
    c.reset();
    SSAL1C(csno, 12, ssz, e);
    std::copy(values.begin(), values.end(), c.values.begin());
  }
};

// Set sizes of the model's 12 sets, set 1 first, given as {set, size}; sets
// not given are 0.
inline std::vector<i4> sizes(std::initializer_list<std::pair<i4, i4>> given) {
  std::vector<i4> ssz(12, 0);
  for (auto [set, size] : given) ssz[static_cast<std::size_t>(set) - 1] = size;
  return ssz;
}

// The trace lines of PERET and PERETM as the terminal shows them.
inline std::string trace(std::string_view name) { return " (ERROR RETURN FROM ROUTINE: " + std::string(name) + ")\n"; }
inline std::string trace(std::string_view name, std::string_view text) {
  return "  \n" + trace(name) + " (" + std::string(text) + ")\n";
}

}  // namespace kel::test
