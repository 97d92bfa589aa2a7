// Read and write statements through the model's own coefficient store, which
// lends a storage for a statement to work on in place only where it is
// allocated with the sizes of its sets. A storage that it refuses to lend is
// worked on through its copy in RCMEM, where the store's copies refuse it in
// turn; one that it lends gives the values its copy would. Each case runs
// with the store lending and with lending switched off.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/blocks/dxinc4.h"
#include "engine/statements/coefficient_store_access.h"
#include "engine/tables/allocation.h"
#include "frame_fixture.h"
#include "model/coefficient_store.h"
#include "platform/files.h"
#include "support/header_array_files.h"

namespace kel::test {
namespace {

// Storage 5 of the model: over sets 2 and 1, here REG and COM.
constexpr i4 kLentCsno = 5;
constexpr i4 kValueFile = 50;
constexpr float kUntouched = -99.0f;

// The storage before the statement: the sizes its sets had when it was
// allocated, and whether the store lends it (those of the sets now).
struct StorageState {
  const char* name;
  bool allocate;
  i4 reg_size, com_size;
  bool lent;
};

void PrintTo(const StorageState& s, std::ostream* os) { *os << s.name; }

const StorageState kStorageStates[] = {
    {"AllocatedWithTheSizesOfItsSets", true, 2, 3, true},
    {"NotAllocated", false, 0, 0, false},
    {"AllocatedWhenItsFirstSetWasSmaller", true, 1, 3, false},
    {"AllocatedWhenItsLastSetWasLarger", true, 2, 4, false},
};

class StoreLending : public FrameTest, public ::testing::WithParamInterface<std::tuple<StorageState, bool>> {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    ASSERT_EQ(storage_sets(kLentCsno).set, (std::array<i4, 3>{reg, com, 0}));
    reset_coefficient_store();
    if (!lending()) coefficient_store().in_place = nullptr;
    const StorageState& s = state();
    if (s.allocate) {
      std::vector<i4> then = model.ssz;
      then[static_cast<std::size_t>(reg - 1)] = s.reg_size;
      then[static_cast<std::size_t>(com - 1)] = s.com_size;
      SSAL1C(kLentCsno, ModelSets::kRoom, then, err);
      ASSERT_FALSE(err.is_error());
      auto& values = keldrovan_c1.storage(kLentCsno)->values;
      for (std::size_t p = 0; p < values.size(); ++p) values[p] = -1.0f - static_cast<float>(p);
    }
    before = storage();
    // Room for every storage of the cases, marked so that what goes through it shows.
    ALLRCM("d", 16, err);
    ASSERT_FALSE(err.is_error());
    DXINC4.RCMEM.assign(DXINC4.RCMEM.size(), kUntouched);
  }
  static const StorageState& state() { return std::get<0>(GetParam()); }
  static bool lending() { return std::get<1>(GetParam()); }

  std::vector<float> storage() const {
    const auto& values = keldrovan_c1.storage(kLentCsno)->values;
    return {values.begin(), values.end()};
  }
  // The first n values of RCMEM.
  static std::vector<float> memory(std::size_t n) { return {DXINC4.RCMEM.begin(), DXINC4.RCMEM.begin() + n}; }
  // A statement on V(REG, COM), the coefficient of storage 5.
  DescriptionRecord on_storage(DescriptionRecord d) const {
    d.CSTP = "r";
    return d;
  }

  std::vector<float> before;
};

std::string state_name(const ::testing::TestParamInfo<std::tuple<StorageState, bool>>& info) {
  return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Lending" : "NotLending");
}

INSTANTIATE_TEST_SUITE_P(Storages, StoreLending,
                         ::testing::Combine(::testing::ValuesIn(kStorageStates), ::testing::Bool()), state_name);

TEST_P(StoreLending, AReadOfTheWholeCoefficient) {
  const std::vector<float> read{10, 20, 30, 40, 50, 60};
  open_header_file(kValueFile, "in.har", true);
  write_labelled(kValueFile, "V521", "V", read, {2, 3}, {{"REG", {"usa", "eu"}}, {"COM", {"food", "agri", "serv"}}});
  rt::close(kValueFile);
  group({"rd", 1}, on_storage(read_of(kLentCsno, "V", {reg, com}, 1, "V521", 1)));
  run();
  if (state().lent) {
    EXPECT_EQ(error(), "");
    EXPECT_EQ(storage(), read);
    EXPECT_EQ(memory(6), lending() ? std::vector<float>(6, kUntouched) : read);
    return;
  }
  // Read into the copy, which the store refuses to take back.
  EXPECT_EQ(error(), "E-Unexpected SSZ");
  EXPECT_NE(term.take().find("(ERROR RETURN FROM ROUTINE: SSRITC)"), std::string::npos);
  EXPECT_EQ(memory(6), read);
  EXPECT_EQ(storage(), before);
}

TEST_P(StoreLending, AWriteOfTheWholeCoefficient) {
  write_file(dir.file("out.har"), "");  // the run driver made the new file before the passes
  group({"wr", 2}, on_storage(write_of(kLentCsno, "V", {reg, com}, 2, "VOUT")), "V written");
  run();
  rt::close(kWrun);
  EXPECT_EQ(storage(), before);
  if (state().lent) {
    EXPECT_EQ(error(), "");
    EXPECT_EQ(labelled_array(dir.file("out.har"), "VOUT").values, before);
    EXPECT_EQ(memory(6), lending() ? std::vector<float>(6, kUntouched) : before);
    return;
  }
  // The store refuses the copy out: nothing is copied and nothing written.
  EXPECT_EQ(error(), "E-Unexpected SSZ");
  EXPECT_NE(term.take().find("(ERROR RETURN FROM ROUTINE: SSCTRI)"), std::string::npos);
  EXPECT_EQ(memory(16), std::vector<float>(16, kUntouched));
  EXPECT_EQ(read_file(dir.file("out.har")), "");
}

}  // namespace
}  // namespace kel::test
