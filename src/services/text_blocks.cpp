/*
 * KLDT4B checks the action, the record length and the 4-character header, then sends the work down
 * one of three paths. lines_to_block turns direct-access records or text lines into a block on
 * block_unit. block_to_lines finds a block by its header and writes its lines out as records or
 * text lines. block_to_block copies a block from one unformatted file to another. Each failure
 * sets err, adds a trace entry under KLDT4B and returns at once: the helpers return false, or
 * passed_up returns true, so every caller stops at the first error.
 */
#include "services/text_blocks.h"

#include <algorithm>
#include <string>

#include "header_array/header_search.h"
#include "platform/records.h"
#include "platform/status.h"
#include "services/direct_access.h"
#include "services/error_trace.h"
#include "services/file_positioning.h"

namespace kel {

namespace {

constexpr std::string_view kName = "KLDT4B";

// None stands for any unrecognised action text, which KLDT4B refuses before its switch.
enum class Action { DToBlock, TToBlock, BlockToD, BlockToT, BlockToBlock, None };

Action classify(std::string_view action) {
  if (text_eq(action, "dto4b")) return Action::DToBlock;
  if (text_eq(action, "tto4b")) return Action::TToBlock;
  if (text_eq(action, "4btod")) return Action::BlockToD;
  if (text_eq(action, "4btot")) return Action::BlockToT;
  if (text_eq(action, "4bto4b")) return Action::BlockToBlock;
  return Action::None;
}

// Sets err to text, hands it to KLPGER and traces it under KLDT4B; it always returns false, so a
// bool helper can end with its result.
bool internal_error(std::string_view text, Chars err) {
  err = text;
  KLPGER(0, err);
  PERETM(kName, err);
  return false;
}

// End of file gets its own message through KLEOFE and any other status goes to KLRERR; the result
// is always false.
bool read_failed(i4 unit, i4 status, Chars err) {
  if (status == rt::kEndOfFile)
    KLEOFE(unit, err);
  else
    KLRERR(unit, status, err);
  PERETM(kName, err);
  return false;
}

bool write_failed(i4 unit, i4 status, Chars err) {
  KLWERR(unit, status, err);
  PERETM(kName, err);
  return false;
}

// True only when a called routine has already set an error, and then one trace entry is added;
// callers test it right after each such call.
bool passed_up(Chars err) {
  if (!err.is_error()) return false;
  PERET(kName);
  return true;
}

// Line i of the input (a direct-access record or the next text line) into
// work, blank-filled and cut to the work area.
bool read_input_line(Action action, i4 unit, i4 recl, i4 i, Chars work, std::string& line, Chars err) {
  // Blank-filling first means a short record or line leaves blanks behind it, not the previous
  // line's characters.
  work.fill(' ');
  if (action == Action::DToBlock) {
    // A negative recl gives a length of zero rather than a negative size.
    QBGTRC(unit, i, work.sub(1, static_cast<std::size_t>(std::max(recl, 0))), err);
    return !passed_up(err);
  }
  const i4 status = rt::read_line(unit, line);
  if (status != rt::kOk) return read_failed(unit, status, err);
  work = std::string_view(line);
  return true;
}

bool write_block_head(i4 unit, std::string_view header, i4 nlines, i4 width, Chars err) {
  // The count record is written only when the header record went out, so a failed first write is
  // reported once.
  i4 status = rt::RecordWriter(unit).put_text(header).finish();
  if (status == rt::kOk) {
    rt::RecordWriter w(unit);
    // Four blanks, the line count and the width: the layout that read_block_count reads back after
    // skipping 4 characters.
    w.put_text("    ").put_int(nlines).put_int(width);
    status = w.finish();
  }
  return status == rt::kOk || write_failed(unit, status, err);
}

bool write_block_line(i4 unit, std::string_view text, Chars err) {
  rt::RecordWriter w(unit);
  w.put_text("    ").put_text(text);
  const i4 status = w.finish();
  return status == rt::kOk || write_failed(unit, status, err);
}

// Direct-access records or text lines into a block: the first pass finds
// the longest line, the second writes the block.
void lines_to_block(Action action, i4 unit, i4 block_unit, i4 recl, std::string_view header, i4& nlines, Chars err) {
  Text<kTextBlockLineMax> work;
  std::string line;
  const bool text = action == Action::TToBlock;
  // For text input the file is rewound before the counting pass and again before the writing pass,
  // so both passes read the same lines from the start.
  if (text) {
    KLREW(unit, err);
    if (passed_up(err)) return;
  }
  // Width starts at 1, and each line counts as at least 1, so a block of blank lines still has a
  // line length of 1.
  i4 width = 1;
  i4 count = 0;
  // Direct-access input runs over the nlines the caller gives; text input runs until end of file.
  for (i4 i = 1; text || i <= nlines; ++i) {
    if (text) {
      const i4 status = rt::read_line(unit, line);
      // End of file is the normal end of the counting pass, not an error.
      if (status == rt::kEndOfFile) break;
      if (status != rt::kOk) {
        read_failed(unit, status, err);
        return;
      }
      work = std::string_view(line);
    } else if (!read_input_line(action, unit, recl, i, work, line, err)) {
      return;
    }
    // The width is the longest trimmed line: lines "ab" and "abcde  " give a width of 5.
    width = std::max(width, static_cast<i4>(std::max<std::size_t>(len_trim(work.view()), 1)));
    count = i;
  }
  if (text) {
    // For text input the line count found here is handed back through nlines.
    nlines = count;
    KLREW(unit, err);
    if (passed_up(err)) return;
  }
  // With no lines at all, the header and count record are still written: 0 lines, width 1.
  if (!write_block_head(block_unit, header, count, width, err)) return;
  for (i4 i = 1; i <= count; ++i) {
    if (!read_input_line(action, unit, recl, i, work, line, err)) return;
    // Each line is cut to the block width, so only the blanks past the longest trimmed line are
    // dropped.
    if (!write_block_line(block_unit, work.view().substr(0, static_cast<std::size_t>(width)), err)) return;
  }
}

// The count record of a block: its number of lines and line length.
bool read_block_count(i4 unit, i4& nlines, i4& width, Chars err) {
  rt::RecordReader r(unit);
  i4 status = r.status();
  // A record without the 4 skipped characters or either integer counts as too short; a negative
  // count or width is a bad number.
  if (status == rt::kOk && !(r.skip(4) && r.get_int(nlines) && r.get_int(width))) status = rt::kRecordTooShort;
  if (status == rt::kOk && (nlines < 0 || width < 0)) status = rt::kBadNumber;
  return status == rt::kOk || read_failed(unit, status, err);
}

bool read_block_line(i4 unit, Chars text, Chars err) {
  rt::RecordReader r(unit);
  i4 status = r.status();
  if (status == rt::kOk && !(r.skip(4) && r.get_text(text))) status = rt::kRecordTooShort;
  return status == rt::kOk || read_failed(unit, status, err);
}

bool find_block(i4 unit, std::string_view header, bool& found, Chars err) {
  Text<4> work;
  PSFILS(unit, header, work, found, err);
  return !passed_up(err);
}

// A block's lines into direct-access records or text lines.
void block_to_lines(Action action, i4 unit, i4 block_unit, i4 recl, std::string_view header, bool& found, i4& nlines,
                    Chars err) {
  if (!find_block(block_unit, header, found, err) || !found) return;
  i4 width = 0;
  if (!read_block_count(block_unit, nlines, width, err)) return;
  // Each block line must fit in one direct-access record, and a width above kTextBlockLineMax
  // would not fit in the work area.
  if (action == Action::BlockToD && recl < width) {
    internal_error("E-LLDAF,MAXL problem", err);
    return;
  }
  if (width > kTextBlockLineMax) {
    internal_error("E-MMLINE is too small", err);
    return;
  }
  Text<kTextBlockLineMax> work;
  for (i4 i = 1; i <= nlines; ++i) {
    // The whole work area is blanked so that record positions past the width come out as blanks:
    // with width 10 and recl 20, each record gets 10 characters and 10 blanks.
    work.chars().fill(' ');
    if (!read_block_line(block_unit, work.sub(1, static_cast<std::size_t>(width)), err)) return;
    if (action == Action::BlockToD) {
      QBPTRC(unit, i, work.view().substr(0, static_cast<std::size_t>(recl)), err);
      if (passed_up(err)) return;
    } else {
      // Text lines are written through trimmed, not at the block width.
      const i4 status = rt::write_line(unit, trimmed(work.view()));
      if (status != rt::kOk) {
        write_failed(unit, status, err);
        return;
      }
    }
  }
}

// A block copied whole from one unformatted file to another.
void block_to_block(i4 unit, i4 block_unit, std::string_view header, bool& found, i4& nlines, Chars err) {
  // Only the source is rewound, so the header search starts at its beginning; the block goes to
  // block_unit at its current position.
  KLREW(unit, err);
  if (passed_up(err)) return;
  if (!find_block(unit, header, found, err) || !found) return;
  i4 width = 0;
  if (!read_block_count(unit, nlines, width, err)) return;
  if (width > kTextBlockLineMax) {
    internal_error("E-MMLINE is too small", err);
    return;
  }
  // The copy keeps the source's line count and width unchanged.
  if (!write_block_head(block_unit, header, nlines, width, err)) return;
  Text<kTextBlockLineMax> work;
  for (i4 i = 1; i <= nlines; ++i) {
    // work is not blanked here, but only its first width characters are written, so nothing left
    // from an earlier line reaches the output.
    if (!read_block_line(unit, work.sub(1, static_cast<std::size_t>(width)), err)) return;
    if (!write_block_line(block_unit, work.view().substr(0, static_cast<std::size_t>(width)), err)) return;
  }
}

}  // namespace

void KLDT4B(std::string_view action, i4 unit, i4 block_unit, i4 recl, std::string_view header, bool& found, i4& nlines,
            Chars err) {
  const Action act = classify(action);
  if (act == Action::None) {
    internal_error("E-Unexpected ACTION", err);
    return;
  }
  // The record length is checked only for the direct-access actions; the text paths take their
  // widths from the lines or from the block.
  if ((act == Action::DToBlock || act == Action::BlockToD) && recl > kTextBlockLineMax) {
    internal_error("E-MMLINE is too small", err);
    return;
  }
  // A header must be exactly 4 characters, the size of a block's header record.
  if (header.size() != 4) {
    internal_error("E-HEADER problem", err);
    return;
  }
  switch (act) {
    case Action::DToBlock:
    case Action::TToBlock:
      lines_to_block(act, unit, block_unit, recl, header, nlines, err);
      break;
    case Action::BlockToD:
    case Action::BlockToT:
      block_to_lines(act, unit, block_unit, recl, header, found, nlines, err);
      break;
    case Action::BlockToBlock:
      block_to_block(unit, block_unit, header, found, nlines, err);
      break;
    // None has already been refused above.
    case Action::None:
      break;
  }
}

}  // namespace kel
