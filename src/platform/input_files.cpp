#include "platform/input_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/fixed_text.h"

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
}

bool is_input(std::string_view path, bool exists, dev_t dev, ino_t ino) {
  const FileId id{dev, ino};
  if (exists && (holds(roles().inputs, id) || named_identity(id))) return true;
  const std::string_view name = trimmed(path);
  for (const NamedInput& n : roles().named)
    if (same_name(n.name, name)) return true;
  return false;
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

bool is_input_file(std::string_view name) {
  detail::FileId id{};
  const bool exists = detail::regular_file(name, id);
  return detail::is_input(name, exists, id.dev, id.ino);
}

void set_file_name_case(bool case_sensitive) { detail::roles().case_sensitive = case_sensitive; }

void forget_input_files() {
  auto& r = detail::roles();
  r.named.clear();
  r.inputs.clear();
  r.written.clear();
  r.case_sensitive = false;
}

}  // namespace kel::rt
