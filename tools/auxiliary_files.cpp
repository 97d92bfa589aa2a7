// Writes the model's Auxiliary files, keldrovan.ziz and keldrovan.vuv, into
// a directory from the model description:
//   auxiliary_files <model description> <output directory>
#include <cstdio>
#include <string>

#include "engine/auxiliary/auxiliary_writer.h"
#include "engine/auxiliary/model_description.h"
#include "services/run_state.h"

namespace {

constexpr kel::i4 kUnit = 10;

int fail(const std::string& what) {
  std::fprintf(stderr, "auxiliary_files: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: auxiliary_files <model description> <output directory>");
  kel::ModelDescription m;
  std::string problem;
  if (!kel::read_model_description(argv[1], m, problem)) return fail(problem);
  kel::KLRUN.start();
  problem = kel::write_auxiliary_files(m, std::string(argv[2]) + "/keldrovan", kUnit);
  return problem.empty() ? 0 : fail(problem);
}
