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

// A run has few files: short lists searched from the front serve.
struct Roles {
  std::vector<FileId> inputs;
  std::vector<FileId> written;
};

Roles& roles() {
  static Roles r;
  return r;
}

bool holds(const std::vector<FileId>& ids, FileId id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void add(std::vector<FileId>& ids, FileId id) {
  if (!holds(ids, id)) ids.push_back(id);
}

// The identity of an existing regular file of that name.
bool regular_file(std::string_view name, FileId& id) {
  struct stat st;
  const std::string path(trimmed(name));
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  id = FileId{st.st_dev, st.st_ino};
  return true;
}

}  // namespace

void note_read(dev_t dev, ino_t ino) {
  const FileId id{dev, ino};
  if (!holds(roles().written, id)) add(roles().inputs, id);
}

void note_written(dev_t dev, ino_t ino) {
  const FileId id{dev, ino};
  if (!holds(roles().inputs, id)) add(roles().written, id);
}

void note_deleted(dev_t dev, ino_t ino) {
  // A deleted file's inode may be given to a file made later.
  auto& w = roles().written;
  w.erase(std::remove(w.begin(), w.end(), FileId{dev, ino}), w.end());
}

bool is_input(dev_t dev, ino_t ino) { return holds(roles().inputs, FileId{dev, ino}); }

void note_standard_input() {
  struct stat st;
  if (::fstat(0, &st) == 0 && S_ISREG(st.st_mode)) add(roles().inputs, FileId{st.st_dev, st.st_ino});
}

}  // namespace detail

void note_input_file(std::string_view name) {
  detail::FileId id{};
  if (!detail::regular_file(name, id)) return;
  auto& r = detail::roles();
  r.written.erase(std::remove(r.written.begin(), r.written.end(), id), r.written.end());
  detail::add(r.inputs, id);
}

bool is_input_file(std::string_view name) {
  detail::FileId id{};
  return detail::regular_file(name, id) && detail::is_input(id.dev, id.ino);
}

void forget_input_files() {
  detail::roles().inputs.clear();
  detail::roles().written.clear();
}

}  // namespace kel::rt
