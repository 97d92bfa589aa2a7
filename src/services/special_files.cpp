/*
 * Keeps the kinds of file written through in one static shared by every WriteThrough, which each
 * object sets and then restores in nesting order. It also decides what becomes of whatever already
 * sits at a new file's name. old_version sorts the name; remove_old_version acts on that, deleting
 * a regular file by opening it on the caller's unit and closing it with delete, or removing a link
 * itself. replaceable_old_version takes nothing away and only asks whether a staged file may
 * replace it. The last two functions write the lines that go with these outcomes.
 */
#include "services/special_files.h"

#include "platform/new_file_claims.h"
#include "platform/staged_files.h"
#include "platform/status.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// Starting at None means no kind is written through until a WriteThrough exists.
rt::Through& through_now() {
  static rt::Through kinds = rt::Through::None;
  return kinds;
}

}  // namespace

// The outer value is saved before the new kinds are stored, so that the destructor can put it
// back; nested objects must end in the reverse order of their making, or a later restore brings
// back a stale value.
WriteThrough::WriteThrough(rt::Through kinds) : outer_(through_now()) { through_now() = kinds; }

WriteThrough::~WriteThrough() { through_now() = outer_; }

rt::Through WriteThrough::kinds() { return through_now(); }

void WriteThrough::reset() { through_now() = rt::Through::None; }

OldVersion old_version(std::string_view name) {
  // The claim is tested before the file's kind because a claimed name's file is the new file
  // itself and must not be deleted.
  if (rt::is_claimed(name)) return OldVersion::None;
  switch (rt::file_kind(name)) {
    case rt::FileKind::None:
      return OldVersion::None;
    case rt::FileKind::Regular:
      return OldVersion::Delete;
    case rt::FileKind::Link: {
      // An opener that writes through what is not a regular file follows a
      // link as its open would: a link to such a file stays, to be written
      // through or refused as that file named itself.
      const rt::FileKind reached = rt::reached_kind(name);
      // A link whose target is missing or regular is not special, so it is removed like any other
      // link.
      const bool special = reached != rt::FileKind::None && reached != rt::FileKind::Regular;
      return special && through_now() != rt::Through::None ? OldVersion::Stays : OldVersion::RemoveLink;
    }
    // Directories, devices, FIFOs, sockets and any other kind end up here.
    default:
      return OldVersion::Stays;
  }
}

OldVersionRemoval remove_old_version(i4 lunit, std::string_view name, rt::Form form) {
  switch (old_version(name)) {
    case OldVersion::Delete: {
      // A successful open is not enough: the name must also be found on lunit, proving that this
      // unit holds it.
      const auto connected = [&](rt::Form f) {
        rt::OpenOptions existing;
        existing.status = rt::OpenStatus::Old;
        existing.form = f;
        return rt::open(lunit, name, existing) == rt::kOk && rt::unit_of_file(name) == lunit;
      };
      const rt::Form other = form == rt::Form::Formatted ? rt::Form::Unformatted : rt::Form::Formatted;
      if (!connected(form) && !connected(other)) return OldVersionRemoval::Untouched;
      // Gone needs both a successful delete-close and the name's absence; Untouched above means
      // neither form could be opened.
      const bool closed = rt::close(lunit, true) == rt::kOk;
      return closed && !rt::file_exists(name) ? OldVersionRemoval::Gone : OldVersionRemoval::StillThere;
    }
    case OldVersion::RemoveLink:
      if (rt::remove_file(name) != rt::kOk) return OldVersionRemoval::Untouched;
      // The kind is checked rather than existence, so any entry left at the name counts as
      // StillThere.
      return rt::file_kind(name) == rt::FileKind::None ? OldVersionRemoval::Gone : OldVersionRemoval::StillThere;
    default:
      return OldVersionRemoval::Nothing;
  }
}

OldVersionRemoval replaceable_old_version(std::string_view name) {
  if (old_version(name) == OldVersion::None) return OldVersionRemoval::Nothing;
  // replace_status alone decides between Gone and Untouched.
  return rt::replace_status(name) == rt::kOk ? OldVersionRemoval::Gone : OldVersionRemoval::Untouched;
}

void announce_deleted(std::string_view name, Chars err) {
  KLTO1("\\n  (Existing file \\b'%s'\\b has been deleted.)", name, 0, err);
}

void report_not_regular(std::string_view name, i4 status, Chars err) {
  // Any other status writes nothing, so this may follow every failed open.
  if (status != rt::kNotRegular) return;
  KLTO1(R"( \%\% '%t' is not a regular file.)", trimmed(name), 0, err);
}

}  // namespace kel
