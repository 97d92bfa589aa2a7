// Every input that once made a fuzz target fail, and the seeds of each
// target, run through the targets' own entry points: each must end without a
// crash, in a child process so that one that does is reported by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "entries.h"
#include "support/test_support.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

struct Target {
  const char* name;
  void (*entry)(const std::uint8_t*, std::size_t);
};

class Corpus : public ::testing::TestWithParam<Target> {};

TEST_P(Corpus, EveryInputEndsWithoutACrash) {
  const fs::path dir = fs::path(KEL_SOURCE_DIR) / "fuzz" / "corpus" / GetParam().name;
  ASSERT_TRUE(fs::is_directory(dir)) << dir;
  std::vector<fs::path> inputs;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) inputs.push_back(e.path());
  EXPECT_FALSE(inputs.empty());
  test::TempDir scratch;
  for (const fs::path& input : inputs) {
    const std::string bytes = test::read_file(input.string());
    const int status = test::run_in_child([&] {
      GetParam().entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      fuzz::end_process();
      std::_Exit(0);
    });
    EXPECT_EQ(status, 0) << input.filename();
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Corpus,
                         ::testing::Values(Target{"header_array", &fuzz::header_array},
                                           Target{"command_file", &fuzz::command_file},
                                           Target{"answers", &fuzz::answers},
                                           Target{"free_form", &fuzz::free_form},
                                           Target{"extra_statements", &fuzz::extra_statements}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kel
