// Whether a new write or transfer to a Header Array file clashes with an
// earlier statement that puts an array of the same header on the same file
// (which would give the file duplicate headers). Kind "w": the arrays go to
// the logical file itself; kind "u": to the updated version of the file,
// where every read of that file is written again. Each clash is a semantic
// error with its explanation; no table is changed.
#pragma once

#include <span>
#include <string_view>

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

struct QbswtrArgs {
  i4 wrflno;                     // the file the arrays go to (kind "u": whose updated version)
  std::string_view wrhead;       // the header, or " % r" (all unread) or " % w" (all unwritten)
  std::string_view wrfltp;       // "w" or "u"
  i4 mmnwr;                      // the write table
  i4 numwr;
  std::span<const i4> wrfln;
  CharArrayRef wrhd;
  i4 mmntr;                      // the transfer table; entry numtr + 1 is the new transfer
  i4 numtr;
  std::span<const i4> trfln1;
  std::span<const i4> trfln2;
  CharArrayRef trhd;
  i4 mmnrd;                      // the read table
  i4 numrd;
  std::span<const i4> rdfln;
  CharArrayRef rdhd;
  i4 mmnfl;                      // the logical names, for the messages
  CharArrayRef fllnam;
  i4 pos;                        // where the clash is shown
  const StatementSource& src;
  i4& clash;                     // out: 1 when a clash was reported, else 0
};

void QBSWTR(const QbswtrArgs& a, Chars err);

}  // namespace kel
