#include "services/temporary_names.h"

#include <string>

#include "platform/input_files.h"
#include "platform/new_file_claims.h"
#include "platform/status.h"
#include "services/command_file_inputs.h"
#include "services/conversions.h"
#include "services/error_trace.h"
#include "services/special_files.h"
#include "services/startup_block.h"

namespace kel {

void KLTMPN(std::string_view suffix, Chars name, Chars err) {
  KLTMN2(suffix, " ", name, err);
  if (err.is_error()) PERET("KLTMPN");
}

void KLTMN2(std::string_view suffix, std::string_view avoid, Chars name, Chars err) {
  std::string start("klxxx");
  start.append(suffix);
  name.assign(start);
  // A name is the run's once it has made the file exclusively: any node of
  // the name (a folder, a device or a link as much as a file, another run's
  // made at this moment too) passes it over. A name that cannot be made for
  // another reason is given as it is, for the opener to explain.
  const auto free_name = [&]() {
    bool same = false;
    ICCHEQ(name, avoid, same, err);
    return !same && !rt::is_input_file(name) && rt::claim_new_file(name.view()) != rt::kFileExists;
  };
  for (i4 i = 1; i <= 99; ++i) {
    Text<20> digits;
    i4 count = 0;
    KLPITC(i, digits, count, err);
    if (err.is_error()) {
      PERET("KLTMN2");
      return;
    }
    name.sub(static_cast<std::size_t>(6 - count), 5) = digits.view().substr(0, static_cast<std::size_t>(count));
    if (free_name()) return;
  }
  // Every numbered name is taken: the fallback serves only while no file has it.
  name.sub(3, 5) = "xxx";
  if (free_name()) return;
  err = "E-Cannot find new temporary file name";
  PERETM("KLTMN2", err);
}

namespace {

// The name after the Command file; false when there is none to use.
bool command_file_scratch_name(std::string_view suffix, Chars name) {
  std::string_view stem;
  if (!command_file_stem(KLBAS1.cmf_name.view(), stem) || stem.size() + suffix.size() > name.size()) return false;
  std::string candidate(stem);
  candidate += suffix;
  if (rt::is_input_file(candidate)) return false;
  name = std::string_view(candidate);
  return true;
}

}  // namespace

void open_scratch_file(std::string_view suffix, const ScratchOpener& open, bool& opened, Chars err) {
  opened = false;
  const WorkFile work;
  Text<512> name;
  const bool after_command_file = command_file_scratch_name(suffix, name);
  if (!after_command_file) KLTMPN(suffix, name, err);
  if (!err.is_error()) open(name.view(), opened, err);
  if (err.is_error() || opened || !after_command_file) return;
  KLTMPN(suffix, name, err);
  if (!err.is_error()) open(name.view(), opened, err);
}

}  // namespace kel
