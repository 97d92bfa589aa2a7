// The sample-data tool: the same arguments give the same bytes, and it
// reports the number of values it wrote.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/auxiliary/model_description.h"
#include "main_job_fixture.h"
#include "support/test_support.h"

namespace kel {
namespace {

const std::string kTool = std::string(KEL_BINARY_DIR) + "/sample_data";
const std::string kModel = std::string(KEL_SOURCE_DIR) + "/tools/keldrovan.model";

// The sizes of the model's sets when the free sets have the sizes given (by
// number) and the others are as the description makes them (the names the
// tool invents for sets read from data clash with no listed name).
std::vector<std::int64_t> set_sizes(const ModelDescription& m, const std::vector<std::pair<i4, int>>& given) {
  std::vector<std::int64_t> n;
  for (const ModelSet& s : m.sets) {
    std::int64_t size = s.maxsize;
    if (s.how == "listed") size = static_cast<std::int64_t>(s.elements.size());
    if (s.how == "union") size = n[static_cast<std::size_t>(s.operand1) - 1] + n[static_cast<std::size_t>(s.operand2) - 1];
    if (s.how == "complement") size = n[static_cast<std::size_t>(s.operand1) - 1] - n[static_cast<std::size_t>(s.operand2) - 1];
    for (const auto& [number, value] : given)
      if (number == static_cast<i4>(n.size() + 1)) size = value;
    n.push_back(size);
  }
  return n;
}

std::string run(const test::TempDir& dir, const std::string& sub, const std::vector<std::string>& sizes) {
  const std::string out = dir.file(sub);
  std::vector<std::string> args{kModel, out};
  args.insert(args.end(), sizes.begin(), sizes.end());
  std::filesystem::create_directories(out);
  EXPECT_EQ(test::run_program(dir.path(), kTool, args, "", dir.file(sub + ".txt")), 0);
  return test::read_file(dir.file(sub + ".txt"));
}

TEST(SampleData, RepeatableAndCounted) {
  test::TempDir dir;
  ModelDescription m;
  std::string problem;
  ASSERT_TRUE(read_model_description(kModel, m, problem)) << problem;

  const std::vector<std::string> sizes = test::size_arguments(m);
  const std::string said = run(dir, "a", sizes);
  run(dir, "b", sizes);
  const std::string a = test::read_file(dir.file("a/indata.har"));
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, test::read_file(dir.file("b/indata.har")));
  std::vector<std::string> reseeded = sizes;
  reseeded.push_back("seed=2");
  run(dir, "c", reseeded);
  EXPECT_NE(a, test::read_file(dir.file("c/indata.har")));

  const std::vector<std::int64_t> n = set_sizes(m, test::free_sets(m));
  std::int64_t values = 0;
  for (const ModelRead& r : m.reads) {
    std::int64_t v = 1;
    for (i4 s : m.coefficients[static_cast<std::size_t>(r.coefficient) - 1].sets) v *= n[static_cast<std::size_t>(s) - 1];
    values += v;
  }
  EXPECT_EQ(said, std::to_string(values) + " values\n");
}

// A set read from data that lies in a smaller one, and a set not read from data.
TEST(SampleData, RefusesSizesThatBreakASubset) {
  test::TempDir dir;
  ModelDescription m;
  std::string problem;
  ASSERT_TRUE(read_model_description(kModel, m, problem)) << problem;
  const ModelSubset* inside = nullptr;
  for (const ModelSubset& s : m.subsets)
    if (m.sets[static_cast<std::size_t>(s.small) - 1].how == "read" && m.sets[static_cast<std::size_t>(s.big) - 1].how == "read") inside = &s;
  ASSERT_NE(inside, nullptr);
  const ModelSet* derived = nullptr;
  for (const ModelSet& s : m.sets)
    if (s.how == "union") derived = &s;
  ASSERT_NE(derived, nullptr);
  std::filesystem::create_directories(dir.file("d"));
  EXPECT_EQ(test::run_program(dir.path(), kTool,
                              {kModel, dir.file("d"), m.sets[static_cast<std::size_t>(inside->big) - 1].name + "=1",
                               m.sets[static_cast<std::size_t>(inside->small) - 1].name + "=2"},
                              "", dir.file("out.txt")),
            1);
  EXPECT_EQ(test::run_program(dir.path(), kTool, {kModel, dir.file("d"), derived->name + "=3"}, "", dir.file("out.txt")), 1);
  EXPECT_FALSE(test::file_exists(dir.file("d/indata.har")));
}

}  // namespace
}  // namespace kel
