#include "platform/input_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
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

// A file put aside in place of its deletion, and its hidden name.
struct Held {
  std::string path;
  std::string aside;
};

// A run has few files: short lists searched from the front serve.
struct Roles {
  std::vector<NamedInput> named;
  std::vector<FileId> inputs;  // opened read-only
  std::vector<FileId> written;
  std::vector<FileId> created;
  bool case_sensitive = false;
  bool holding = false;
  std::vector<Held> held;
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

bool put_aside(const std::string& path, dev_t dev, ino_t ino) {
  Roles& r = roles();
  if (!r.holding || holds(r.created, FileId{dev, ino})) return false;
  const std::size_t slash = path.rfind('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  for (int n = 1; n <= 99; ++n) {
    const std::string aside = path.substr(0, base) + ".kl-held-" + std::to_string(::getpid()) + "-" +
                              std::to_string(n) + "-" + path.substr(base);
    struct stat st;
    if (::lstat(aside.c_str(), &st) == 0) continue;
    if (::rename(path.c_str(), aside.c_str()) != 0) return false;
    r.held.push_back(Held{path, aside});
    drop(r.written, FileId{dev, ino});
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

void hold_replaced_files(bool on) { detail::roles().holding = on; }

namespace detail {
namespace {

// The identity of the regular file of that name, when there is one.
std::optional<FileId> file_at(std::string_view name) {
  FileId id{};
  if (!regular_file(name, id)) return std::nullopt;
  return id;
}

// Whether a name, whose file is the one of identity id, names the file put
// aside at path: by the name, or, while a file of the run holds its place
// (of identity now), by identity (another spelling, a link).
bool names_place(std::string_view name, std::optional<FileId> id, const std::string& path, std::optional<FileId> now) {
  return same_name(name, path) || (id && now && *id == *now);
}

// Gives back each file put aside that an input named so far names.
// give_back(path) lets go of the file that took its place first; the
// others stay put aside.
void give_back_named(const std::function<void(std::string_view name)>& give_back) {
  Roles& r = roles();
  std::vector<Held> held;
  held.swap(r.held);
  std::vector<Held> kept;
  for (const Held& h : held) {
    const std::optional<FileId> now = file_at(h.path);
    const auto names = [&](const NamedInput& n) {
      return names_place(n.name, n.exists ? std::optional<FileId>(n.id) : std::nullopt, h.path, now);
    };
    if (std::none_of(r.named.begin(), r.named.end(), names)) {
      kept.push_back(h);
      continue;
    }
    give_back(h.path);
    FileId back{};
    if (::rename(h.aside.c_str(), h.path.c_str()) != 0 || !regular_file(h.path, back)) continue;
    for (NamedInput& n : r.named)
      if (names(n)) {
        n.exists = true;
        n.id = back;
      }
  }
  kept.insert(kept.end(), r.held.begin(), r.held.end());
  r.held.swap(kept);
}

// A file that the run made while its inputs were unknown, at a name since
// given as an input's where no file was put aside (a data file it will
// write, or one that does not exist): give_back(name) lets go of it, and it
// is deleted while the name still holds it.
void let_go_of_own_files_at_input_names(const std::function<void(std::string_view name)>& give_back) {
  Roles& r = roles();
  for (std::size_t i = 0; i < r.named.size(); ++i) {
    const NamedInput n = r.named[i];
    struct stat st;
    const auto still_there = [&] {
      return ::lstat(n.name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && FileId{st.st_dev, st.st_ino} == n.id;
    };
    if (!n.exists || !holds(r.created, n.id) || !still_there()) continue;
    give_back(n.name);
    if (still_there() && ::unlink(n.name.c_str()) == 0) note_deleted(n.id.dev, n.id.ino);
    for (NamedInput& m : r.named)
      if (m.exists && m.id == n.id) m.exists = false;
  }
}

// Deletes every file still put aside.
void delete_held() {
  for (const Held& h : roles().held) ::unlink(h.aside.c_str());
  roles().held.clear();
}

}  // namespace
}  // namespace detail

bool names_held_file(std::string_view name) {
  const auto& held = detail::roles().held;
  if (held.empty()) return false;
  const std::string_view path = trimmed(name);
  const std::optional<detail::FileId> id = detail::file_at(path);
  return std::any_of(held.begin(), held.end(), [&](const detail::Held& h) {
    return detail::names_place(path, id, h.path, detail::file_at(h.path));
  });
}

void give_back_named_files(const std::function<void(std::string_view name)>& give_back) {
  detail::give_back_named(give_back);
}

void settle_replaced_files(const std::function<void(std::string_view name)>& give_back) {
  auto& r = detail::roles();
  const bool holding = r.holding;
  r.holding = false;
  detail::give_back_named(give_back);
  if (holding) detail::let_go_of_own_files_at_input_names(give_back);
  detail::delete_held();
}

// A run that ends before its inputs are all known still gives back a held
// file that a name given so far names: losing the new file is better than
// losing the data. Its own files stay as they are.
void drop_replaced_files() {
  detail::roles().holding = false;
  detail::give_back_named([](std::string_view) {});
  detail::delete_held();
}

void set_file_name_case(bool case_sensitive) { detail::roles().case_sensitive = case_sensitive; }

void forget_input_files() {
  auto& r = detail::roles();
  drop_replaced_files();
  r.named.clear();
  r.inputs.clear();
  r.written.clear();
  r.created.clear();
  r.case_sensitive = false;
}

}  // namespace kel::rt
