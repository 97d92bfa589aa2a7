/*
 * Builds the scene for the whole-run tests and checks their output. SetUp reads the model
 * description, copies the built program and its two Auxiliary files into the temporary directory,
 * and writes sample data with free sets sized by free_sets. run and run_hidden_test start the copy
 * there, put what it printed into terminal and delete the capture file. A hidden test spans two
 * processes: the fixture sets an environment variable and restarts this test binary, copied over
 * keldrovan, with a gtest filter. The child reads the setting through hidden_test_setting and
 * hands it to run_main_program.
 */
#include "main_job_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/files.h"
#include "platform/status.h"
#include "platform/system.h"
#include "run/main/main_program.h"

namespace kel::test {

namespace fs = std::filesystem;

namespace {

// Both macros must be defined on the compiler's command line, or this file does not compile.
const std::string kBuild = KEL_BINARY_DIR;
const std::string kSource = KEL_SOURCE_DIR;

std::string lower(std::string s) {
  // The cast to unsigned char keeps std::tolower defined for bytes above 127.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::string input_name(const ModelFile& f) { return lower(f.name) + ".har"; }
std::string output_name(const ModelFile& f) { return "out_" + lower(f.name) + ".har"; }

std::string main_job_statements(const ModelDescription& m) {
  std::string s;
  for (const ModelFile& f : m.files) s += "file " + f.name + " = " + (f.old ? input_name(f) : output_name(f)) + " ;\n";
  return s + "log file = yes ;\n";
}

// Example: sets 1 and 2 are read from data, and set 3 is read but is a subset of set 1, so the
// result is (1,5),(2,7); each size is 5 plus twice the number of free sets found so far.
std::vector<std::pair<i4, int>> free_sets(const ModelDescription& m) {
  std::vector<std::pair<i4, int>> sets;
  for (std::size_t k = 0; k < m.sets.size(); ++k) {
    const i4 n = static_cast<i4>(k + 1);
    const bool inside = std::any_of(m.subsets.begin(), m.subsets.end(), [&](const ModelSubset& s) {
      // s.big counts from 1, so it must lie in 1..m.sets.size().
      return s.small == n && m.sets[static_cast<std::size_t>(s.big) - 1].how == "read";
    });
    if (m.sets[k].how == "read" && !inside) sets.emplace_back(n, 5 + 2 * static_cast<int>(sets.size()));
  }
  return sets;
}

std::vector<std::string> size_arguments(const ModelDescription& m) {
  std::vector<std::string> args;
  for (const auto& [n, size] : free_sets(m)) args.push_back(m.sets[static_cast<std::size_t>(n) - 1].name + "=" + std::to_string(size));
  return args;
}

int MainJob::set_size(i4 n) const {
  for (const auto& [set, size] : free_sets(model))
    if (set == n) return size;
  return 0;
}

void MainJob::SetUp() {
  std::string problem;
  // A fatal failure here ends SetUp, and gtest then skips the test body.
  ASSERT_TRUE(read_model_description(kSource + "/tools/keldrovan.model", model, problem)) << problem;
  for (const char* name : {"keldrovan", "keldrovan.ziz", "keldrovan.vuv"})
    fs::copy_file(kBuild + "/" + name, file(name));
  ASSERT_TRUE(write_sample_data(kSource + "/tools/keldrovan.model", size_arguments(model)));
}

::testing::AssertionResult MainJob::write_sample_data(const std::string& description,
                                                      const std::vector<std::string>& sizes) {
  std::vector<std::string> args{description, "."};
  args.insert(args.end(), sizes.begin(), sizes.end());
  const int status = run_program(dir_.path(), kBuild + "/sample_data", args, "", file("sample.txt"));
  const std::string said = read_file(file("sample.txt"));
  fs::remove(file("sample.txt"));
  if (status != 0) return ::testing::AssertionFailure() << said;
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MainJob::use_variant(const std::string& description) {
  write_file(file("variant.model"), description);
  const int status = run_program(dir_.path(), kBuild + "/auxiliary_files", {"variant.model", "."}, "", file("aux.txt"));
  const std::string said = read_file(file("aux.txt"));
  fs::remove(file("aux.txt"));
  if (status != 0) return ::testing::AssertionFailure() << said;
  std::string problem;
  if (!read_model_description(file("variant.model"), variant, problem)) return ::testing::AssertionFailure() << problem;
  return ::testing::AssertionSuccess();
}

int MainJob::run(std::string_view cmf, const std::string& name) {
  write_file(file(name), cmf);
  const int status = run_program(dir_.path(), file("keldrovan"), {"-cmf", name}, "", file("terminal.txt"));
  terminal = read_file(file("terminal.txt"));
  fs::remove(file("terminal.txt"));
  return status;
}

void MainJob::use_test_program() {
  std::string self;
  ASSERT_TRUE(rt::program_path(self));
  // Overwriting is needed because SetUp has already copied the built keldrovan to this name.
  fs::copy_file(self, file("keldrovan"), fs::copy_options::overwrite_existing);
}

namespace {

// The variable through which a hidden test is handed its setting.
constexpr const char* kHiddenSetting = "KEL_TEST_HIDDEN_SETTING";

}  // namespace

int MainJob::run_hidden_test(const std::string& test, const std::string& setting, const std::string& errors) {
  ::setenv(kHiddenSetting, setting.c_str(), 1);
  // The hidden tests are named DISABLED_, so gtest runs them only with this flag.
  const std::vector<std::string> args = {"--gtest_also_run_disabled_tests", "--gtest_filter=" + test};
  // With no errors file, run_program sends standard error into terminal.txt together with standard
  // output.
  const int status = errors.empty()
                         ? run_program(dir_.path(), file("keldrovan"), args, "", file("terminal.txt"))
                         : run_program_apart(dir_.path(), file("keldrovan"), args, "", file("terminal.txt"), errors);
  ::unsetenv(kHiddenSetting);
  terminal = read_file(file("terminal.txt"));
  fs::remove(file("terminal.txt"));
  return status;
}

std::string hidden_test_setting() {
  const char* setting = std::getenv(kHiddenSetting);
  return setting == nullptr ? std::string() : std::string(setting);
}

void run_main_program(std::istream& setting, std::initializer_list<std::string> defaults) {
  std::vector<std::string> words{"keldrovan"};
  for (std::string word; setting >> word;) words.push_back(word);
  // The defaults apply only when setting holds no words at all.
  if (words.size() == 1) words.insert(words.end(), defaults);
  std::vector<const char*> argv;
  // These pointers stay valid only while words lives, and it lives until MAIN__ returns.
  for (const std::string& word : words) argv.push_back(word.c_str());
  rt::set_command_line(static_cast<int>(argv.size()), argv.data());
  MAIN__();
}

std::vector<std::string> MainJob::files() const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

::testing::AssertionResult replace_line(std::string& text, const std::string& line, const std::string& by) {
  // Because both newlines are required, the first line of text, or a last line with no newline
  // after it, never matches.
  const std::size_t at = text.find("\n" + line + "\n");
  // Searching again from at+1 finds a second copy even when it shares the first copy's trailing
  // newline; any second copy is refused.
  if (at == std::string::npos || text.find("\n" + line + "\n", at + 1) != std::string::npos)
    return ::testing::AssertionFailure() << "not one line: " << line;
  // Only the line's own characters are replaced, so both newlines stay in place.
  text.replace(at + 1, line.size(), by);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult in_order(const std::string& text, std::initializer_list<std::string_view> lines) {
  return in_order(text, std::span<const std::string_view>(lines.begin(), lines.size()));
}

::testing::AssertionResult in_order(const std::string& text, std::span<const std::string_view> lines) {
  std::size_t from = 0;
  for (std::string_view line : lines) {
    const std::size_t at = text.find(line, from);
    if (at == std::string::npos)
      return ::testing::AssertionFailure() << "\"" << line << "\" not found in order in:\n" << text;
    // The next search starts after this match, so one stretch of text cannot satisfy two lines; an
    // empty line always matches at from.
    from = at + line.size();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace kel::test
