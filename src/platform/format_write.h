// The formatted-write engine shared by internal records and units.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/format.h"
#include "platform/format_program.h"

namespace kel::rt::detail {

// Where the records of one write go.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // The longest record the target takes.
  virtual std::size_t limit() const = 0;
  // Takes one finished record (the characters up to the last one written).
  virtual i4 put(std::string_view record) = 0;
  // Whether another record may follow those put so far.
  virtual bool more() const = 0;
};

// Writes the items by the format to the sink: a status of status.h.
i4 format_write(RecordSink& sink, std::string_view format, std::span<const FmtItem> items);

// The parsed program of a format text, from a small cache of recent texts;
// nullptr when the text cannot be interpreted.
const FormatProgram* cached_format(std::string_view format);

}  // namespace kel::rt::detail
