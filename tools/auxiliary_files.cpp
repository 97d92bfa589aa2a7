// Writes the model's Auxiliary files, keldrovan.ziz and keldrovan.vuv, into
// a directory from the model description:
//   auxiliary_files <model description> <output directory>
#include <cstdio>
#include <string>

#include "engine/auxiliary/auxiliary_writer.h"
#include "engine/auxiliary/model_description.h"
#include "platform/files.h"
#include "platform/status.h"
#include "services/run_state.h"

namespace {

constexpr kel::i4 kUnit = 10;

// Opens a new unformatted file, replacing an old one.
bool open_new(const std::string& path) {
  kel::rt::OpenOptions o;
  o.status = kel::rt::OpenStatus::Replace;
  o.form = kel::rt::Form::Unformatted;
  return kel::rt::open(kUnit, path, o) == kel::rt::kOk;
}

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
  const std::string root = std::string(argv[2]) + "/keldrovan";

  if (!open_new(root + ".ziz")) return fail("cannot create " + root + ".ziz");
  const kel::i4 st = kel::write_statement_file(m, kUnit);
  if (st != kel::rt::kOk || kel::rt::close(kUnit) != kel::rt::kOk) return fail("cannot write " + root + ".ziz");

  if (!open_new(root + ".vuv")) return fail("cannot create " + root + ".vuv");
  kel::Text<70> err;
  kel::write_table_file(m, kUnit, err);
  if (err.is_error() || kel::rt::close(kUnit) != kel::rt::kOk)
    return fail("cannot write " + root + ".vuv: " + std::string(kel::trimmed(err.view())));
  return 0;
}
