#include "platform/input_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fixed_text.h"
#include "platform/status.h"

namespace kel::rt {
namespace detail {
namespace {

struct FileId {
  dev_t dev;
  ino_t ino;
  bool operator==(const FileId&) const = default;
};

// An input named by the run; a possible one carries the tag it is settled by.
struct NamedInput {
  std::string name;
  bool exists = false;
  FileId id{};
  bool possible = false;
  std::string tag;
};

// A run has few files: short lists searched from the front serve.
struct Roles {
  std::vector<NamedInput> named;
  std::vector<FileId> inputs;  // opened read-only
  std::vector<FileId> written;
  std::vector<FileId> created;
  bool case_sensitive = false;
};

Roles& roles() {
  static Roles r;
  return r;
}

bool holds(const std::vector<FileId>& ids, FileId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void add(std::vector<FileId>& ids, FileId id) {
  if (!holds(ids, id)) ids.push_back(id);
}

void drop(std::vector<FileId>& ids, FileId id) { ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end()); }

// The identity of an existing regular file of that name.
bool regular_file(std::string_view name, FileId& id) {
  struct stat st;
  const std::string path(trimmed(name));
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  id = FileId{st.st_dev, st.st_ino};
  return true;
}

bool same_name(std::string_view a, std::string_view b) {
  if (a.empty() || a.size() != b.size()) return false;
  if (roles().case_sensitive) return a == b;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (to_lower(a[i]) != to_lower(b[i])) return false;
  return true;
}

bool named_identity(FileId id) {
  for (const NamedInput& n : roles().named)
    if (n.exists && n.id == id) return true;
  return false;
}

void note_named(std::string_view name, bool possible, std::string_view tag) {
  NamedInput n;
  n.name = std::string(trimmed(name));
  if (n.name.empty()) return;
  n.exists = regular_file(n.name, n.id);
  if (n.exists) drop(roles().written, n.id);
  n.possible = possible;
  n.tag = std::string(tag);
  roles().named.push_back(std::move(n));
}

// What the name or, when exists, the identity is to the run; logical the
// tag of the data file for kDataFileName.
i4 role_of(std::string_view path, bool exists, FileId id, std::string& logical) {
  const std::string_view name = trimmed(path);
  const auto names = [&](const NamedInput& n) { return same_name(n.name, name) || (exists && n.exists && n.id == id); };
  // An input proper first (a data file found to be read is one once the
  // inputs are settled); a data file still unsettled names itself.
  for (const NamedInput& n : roles().named)
    if (!n.possible && names(n)) return kInputFile;
  for (const NamedInput& n : roles().named) {
    if (!n.possible || !names(n)) continue;
    logical = n.tag;
    return kDataFileName;
  }
  return exists && holds(roles().inputs, id) ? kInputFile : kOk;
}

}  // namespace

void note_read(dev_t dev, ino_t ino) {
  const FileId id{dev, ino};
  if (!holds(roles().written, id)) add(roles().inputs, id);
}

void note_written(dev_t dev, ino_t ino) {
  const FileId id{dev, ino};
  if (!holds(roles().inputs, id) && !named_identity(id)) add(roles().written, id);
}

void note_deleted(dev_t dev, ino_t ino) {
  // A deleted file's inode may be given to a file made later.
  drop(roles().written, FileId{dev, ino});
  drop(roles().created, FileId{dev, ino});
}

void note_created(dev_t dev, ino_t ino) { add(roles().created, FileId{dev, ino}); }

bool made_by_run(dev_t dev, ino_t ino) {
  const FileId id{dev, ino};
  return holds(roles().created, id) || holds(roles().written, id);
}

bool named_input(const std::function<bool(std::string_view name)>& test, std::string& name) {
  for (const NamedInput& n : roles().named)
    if (test(n.name)) {
      name = n.name;
      return true;
    }
  return false;
}

i4 input_status(std::string_view path, bool exists, dev_t dev, ino_t ino) {
  std::string logical;
  return role_of(path, exists, FileId{dev, ino}, logical);
}

void note_standard_input() {
  struct stat st;
  if (::fstat(0, &st) == 0 && S_ISREG(st.st_mode)) add(roles().inputs, FileId{st.st_dev, st.st_ino});
}

}  // namespace detail

void note_input_file(std::string_view name) { detail::note_named(name, false, {}); }

void note_possible_input(std::string_view name, std::string_view tag) { detail::note_named(name, true, tag); }

void settle_possible_inputs(const std::function<bool(std::string_view tag)>& keep) {
  auto& named = detail::roles().named;
  for (detail::NamedInput& n : named)
    if (n.possible && keep(n.tag)) n.possible = false;
  named.erase(std::remove_if(named.begin(), named.end(), [](const detail::NamedInput& n) { return n.possible; }),
              named.end());
}

i4 input_file_status(std::string_view name, std::string& logical) {
  detail::FileId id{};
  const bool exists = detail::regular_file(name, id);
  logical.clear();
  return detail::role_of(name, exists, id, logical);
}

std::string open_status_text(i4 status, std::string_view name) {
  std::string logical;
  if (status == kDataFileName && input_file_status(name, logical) == kDataFileName)
    return "File has the name of data file '" + logical + "' of this run";
  return std::string(status_text(status));
}

bool is_input_file(std::string_view name) {
  std::string logical;
  return input_file_status(name, logical) != kOk;
}

void set_file_name_case(bool case_sensitive) { detail::roles().case_sensitive = case_sensitive; }

void forget_input_files() {
  auto& r = detail::roles();
  r.named.clear();
  r.inputs.clear();
  r.written.clear();
  r.created.clear();
  r.case_sensitive = false;
}

}  // namespace kel::rt
