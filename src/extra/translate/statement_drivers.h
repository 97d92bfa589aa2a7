// The drivers of the xfile, xsubset and xtransfer statements: each has its
// statement parsed, completes the table entries the parser leaves to it
// and, for a statement without faults, writes its group to the extra
// statement file. A statement with faults writes nothing and the driver
// returns a blank error text; an "E" text only for a failure that ends the
// run.
#pragma once

#include <span>

#include "extra/lexer/statement_source.h"
#include "platform/fixed_text.h"

namespace kel {

struct QgpeflArgs {
  i4 mmnfl;                   // the logical-file table
  i4& numfl;
  std::span<bool> flsm;
  CharArrayRef fltyp;
  CharArrayRef flfm;
  CharArrayRef fltoo;
  CharArrayRef flspsp;
  CharArrayRef fllnam;
  CharArrayRef flanam;
  CharArrayRef flstat;
  CharArrayRef fludst;
  const StatementSource& src;
};

// The file declared by xfile exists only in the tables (FLSM 1, FLUDST "n"),
// where later extra statements find it; nothing is written.
void QGPEFL(const QgpeflArgs& a, Chars err);

struct QgpessArgs {
  i4 exsun;                   // the extra statement file
  i4 mmnfl;                   // the logical-file table
  i4 numfl;
  CharArrayRef fllnam;
  CharArrayRef fltyp;
  CharArrayRef flfm;
  i4 mmnss;                   // the subset table (SSMPST one more)
  i4& numss;
  std::span<i4> ssltsn;
  std::span<i4> ssbgsn;
  std::span<i4> ssmpst;
  std::span<i4> ssenfn;
  CharArrayRef ssenhd;
  i4 mmnst;                   // the set table
  i4 numst;
  CharArrayRef stnm;
  std::span<const i4> elad;
  std::span<const i4> szub;
  CharArrayRef stelst;
  CharArrayRef sttp;
  std::span<const i4> stiscn;
  std::span<const i4> stiecn;
  std::span<const i4> stisin;
  std::span<const i4> stiein;
  CharArrayRef stistm;
  bool& exsact;               // set once the group is written
  const StatementSource& src;
};

// The new subset's map place after the one before it, its element-number
// file and header (0 and blanks by elements), and its "ss" group.
void QGPESS(const QgpessArgs& a, Chars err);

struct QgpetrArgs {
  i4 exsun;                   // the extra statement file
  i4 mmntr;                   // the transfer table
  i4& numtr;
  CharArrayRef trhd;
  std::span<i4> trfln1;
  std::span<i4> trfln2;
  i4 mmnfl;                   // the logical-file table
  i4 numfl;
  CharArrayRef fllnam;
  CharArrayRef fltyp;
  CharArrayRef flfm;
  CharArrayRef fludst;
  i4 mmnwr;                   // the write table
  i4 numwr;
  CharArrayRef wrhd;
  std::span<const i4> wrfln;
  i4 mmnrd;                   // the read table
  i4 numrd;
  CharArrayRef rdhd;
  std::span<const i4> rdfln;
  bool& exsact;               // set once the group is written
  const StatementSource& src;
};

// A transfer to the updated version of its source file is refused unless
// something on that file is being updated (FLUDST "y"); the refusal counts
// as a fault of the translation. Otherwise the "tr" group is written.
void QGPETR(const QgpetrArgs& a, Chars err);

}  // namespace kel
