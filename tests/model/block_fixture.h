// Fixture of the statement-block tests: the tables of the main program made
// by the test, the blocks' parameters bound to them, and recording stand-ins
// for the statement engine's set, subset, read/write and growth routines.
//
// The stand-in SSST gives set k (its k-th call) the size sizes[k-1]; the
// stand-in QGNISS fills the map of the subset with the positions the test
// chose (by default 1, 2, ...); the stand-in SSSCRS fills, for the k-th read
// of the pass, the storage reads[k-1] from the values the test gave it. Every
// call is recorded in calls, with the storages allocated since the previous
// call.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/block_args.h"
#include "model/block_callees.h"
#include "model/statement_blocks.h"
#include "model_fixture.h"

namespace kel::test {

class BlockTest : public ModelTest {
 public:
  void SetUp() override;
  void TearDown() override;

  // Runs M00001 then M00002 as one pass of the main program would.
  void pass(bool prelim);
  // The stand-ins count their calls afresh (pass() does this itself).
  void new_pass();

  // The tables and variables of the main program.
  std::array<i4, 12> sizes{3, 2, 2, 1, 1, 3, 4, 5, 1, 1, 2, 3};
  std::vector<i4> ssz = std::vector<i4>(12, 0);
  std::vector<i4> szub = std::vector<i4>(12, 0);
  std::vector<i4> stist = std::vector<i4>(12, 0), elad = std::vector<i4>(12, 1), ssios = std::vector<i4>(12, 0);
  std::vector<i4> ssmpst = std::vector<i4>(13, 0);
  std::vector<i4> cspos = std::vector<i4>(46, 0);
  CharArray stnm{12, 12}, stlb{80, 12}, stelhd{4, 12}, stelst{1, 12};
  CharArray doig{1, 138};
  CharArray afn{512, 9}, afs{1, 9};
  i4 mmnst = 12, numst = 12, mmnss = 12, mmnig = 138, mmnfl = 1, numfl = 1, mmncs = 46, mmnrd = 20, numrd = 20;
  i4 nssmp = 0, axsun = 8, rdun = 9, wrun = 10, one = 1, zero = 0, kpass = 0;
  i4 rdfsno = 1, wrfsno = 1, lfnord = 0, lfnowr = 0;
  bool echo = true, prelim_pass = true, off = false, fstpas = false;
  float zdzz = 9.0f, zdnz = 9.0f;
  Text<1> lffowr;
  Text<3> txootm{"row"};
  ModelBlockArgs a;

  // The stand-ins' record: one line a call.
  std::vector<std::string> calls;
  // Maps the stand-in QGNISS gives, by subset (identity when none).
  std::map<i4, std::vector<i4>> maps;
  // Per read of the pass (1 to 20): the storage it fills and the values.
  std::array<i4, 20> reads{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
  std::map<i4, std::vector<float>> data;
  // Error text the stand-in SSSCRS sets on its call number fail_at (from 1).
  i4 fail_at = 0;
  std::string fail_text;

  // The calls recorded whose line begins with prefix.
  std::vector<std::string> calls_of(std::string_view prefix) const;
};

}  // namespace kel::test
