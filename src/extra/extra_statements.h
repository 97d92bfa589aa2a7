// Extra statements of the Command file (model statements given after the
// keywords xfile, xset, xsubset, xwrite, xdisplay and xtransfer): counting
// them before the model's tables are sized, translating them into the extra
// statement file, and carrying out a subset or transfer group of that file in
// a pass.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Counts the stored statements by their first word. The seven counts become
// 0 and, with a Command file in use, each keyword adds to its own count; an
// "xset" statement also adds the subsets its expression implies (1 for a
// word holding "-", 2 for a word beginning "union" or "intersect", found
// before its ";"). NEXIG is the sum of the six. Debug switch 81 prints them.
void QGCEXS(bool usecmf, i4 mmcmch, std::span<const char> cmch, i4 mmcm, std::span<const i4> cmbeg,
            std::span<const i4> cmend, i4 numcm, i4& nexfl, i4& nexst, i4& nexss, i4& nexwr, i4& nexds, i4& nexig,
            i4& nextr, i4 limit, std::span<const bool> debug, Chars err);

// What the translation reads and sets of the main program: the extra
// statement file, the model's tables that the statements extend, the
// Command file in memory and the element scratch file. The capacities are
// the declared ones; no table is reached beyond the columns given.
struct QgpeacArgs {
  i4& exsun;                    // the extra statement file's unit (QGUN1 word 26)
  bool& exsopen;                // it is open (QGLG1 word 26)
  bool& exsact;                 // a statement group was written to it (EXTRST)
  bool xsallow;                 // the model allows extra statements
  i4 mmnig;                     // the statement table
  i4& numig;
  CharArrayRef igtype;
  i4 mmnfl;                     // the logical-file table
  i4& numfl;
  std::span<bool> flsm;
  CharArrayRef fltyp;
  CharArrayRef flfm;
  CharArrayRef fltoo;
  CharArrayRef flspsp;
  CharArrayRef fllnam;
  CharArrayRef flanam;
  CharArrayRef flstat;
  std::span<i4> flrls;
  CharArrayRef fludst;
  i4 mmnst;                     // the set table
  i4& numst;
  CharArrayRef stnm;
  std::span<i4> elad;
  std::span<i4> szub;
  CharArrayRef stelst;
  CharArrayRef stlb;
  CharArrayRef sttp;
  CharArrayRef stelhd;
  std::span<i4> stiscn;
  std::span<i4> stiecn;
  std::span<i4> stisin;
  std::span<i4> stiein;
  CharArrayRef stistm;
  std::span<i4> stelfn;
  i4& neluse;                   // element names in use (QGTPEI word 1)
  i4 mmnss;                     // the subset table (SSMPST one more)
  i4& numss;
  std::span<i4> ssltsn;
  std::span<i4> ssbgsn;
  std::span<i4> ssmpst;
  std::span<i4> ssenfn;
  CharArrayRef ssenhd;
  i4 mmncs;                     // the coefficient table
  i4 numcs;
  CharArrayRef csnm;
  std::span<const i4> cnin;
  std::span<const i4> csstrt;   //   start of each coefficient's argument sets in cstn
  std::span<const i4> cstn;
  CharArrayRef cstp;
  CharArrayRef csas;
  std::span<const i4> csmd;
  std::span<const i4> csmc;
  std::span<const bool> csow;
  std::span<const i4> cspos;
  std::span<const i4> notpar;   //   non-zero: not a parameter
  i4 mmnvr;                     // the variable table
  i4 numvr;
  CharArrayRef vrnm;
  i4 mmnrd;                     // the read table
  i4 numrd;
  std::span<const i4> rdfln;
  CharArrayRef rdhd;
  i4 mmnwr;                     // the write table
  i4& numwr;
  std::span<i4> wrfln;
  CharArrayRef wrhd;
  i4& numds;                    // displays so far
  i4 mmcm;                      // the Command file in memory
  std::span<const i4> cmbeg;
  std::span<const i4> cmend;
  i4 numcm;
  i4 mmcmch;
  std::span<const char> cmch;
  bool extras;                  // the statements are held in the Command-file store
  std::span<i4> ncsrig;         // the coefficients each statement needs
  i4 dcsrig;
  std::span<i4> csrig;
  i4& numrig;
  i4 mmntr;                     // the transfer table
  i4& numtr;
  CharArrayRef trhd;
  std::span<i4> trfln1;
  std::span<i4> trfln2;
  i4 el2un;                     // the element scratch file
};

// Translates the extra statements, in Command-file order, into the extra
// statement file; every fault of every statement is reported before the
// translation stops with "E-Errors found in \"extra\" statements on Command
// file". A model translated without them refuses the first one.
void QGPEAC(const QgpeacArgs& a, Chars err);

// What one extra action needs of the run: the pass switches and data-file
// units of the main program, the element names and the model's tables.
struct QgdeacArgs {
  i4 exsun;                     // the extra statement file, just after the group's kind record
  std::string_view actp;        // the group's kind: "ss" or "tr"
  bool fstpas;                  // the first pass
  bool dowr;                    // transfers to new files wanted
  bool doud;                    // transfers to updated versions wanted
  bool echo1;                   // transfers announced
  i4 rdun;                      // the data files' units and what is open on them
  i4 wrun;
  i4& lfnord;
  i4& lfnowr;
  Chars lffowr;
  i4 rdfsno;
  i4 wrfsno;
  bool lowmem;                  // the program runs in low memory: refused here
  i4 mmel;                      // the element names
  CharArrayRef stel;
  i4 mmnst;                     // the set table
  i4 numst;
  std::span<const i4> ssz;
  std::span<const i4> szub;
  CharArrayRef stnm;
  std::span<const i4> stist;
  std::span<const i4> elad;
  CharArrayRef stelhd;
  std::span<const i4> stelfn;
  i4 mmnfl;                     // the logical-file table with the actual names
  i4 numfl;
  CharArrayRef afn;
  CharArrayRef afs;
  CharArrayRef fllnam;
  CharArrayRef flfm;
  CharArrayRef fltyp;
  CharArrayRef fludst;
  std::span<i4> flntru;
  i4 mmnss;                     // the subset table
  i4 numss;
  std::span<i4> ssmpst;
  std::span<i4> ssios;
  CharArrayRef ssenhd;
  std::span<const i4> ssenfn;
  i4 dssmp;                     // the subset-map store
  std::span<i4> ssmp;
  i4 mmnrd;                     // the read, write and transfer tables
  i4 numrd;
  CharArrayRef rdhd;
  std::span<const i4> rdfln;
  i4 mmnwr;
  i4 numwr;
  CharArrayRef wrhd;
  std::span<const i4> wrfln;
  i4 mmntr;
  i4 numtr;
  CharArrayRef trhd;
  std::span<const i4> trfln1;
  std::span<const i4> trfln2;
};

// Carries out the subset ("ss") or transfer ("tr") group whose kind record
// the caller has read, through the statement engine's executors with the
// caller code "dx"; the file then stands after the group.
void QGDEAC(const QgdeacArgs& a, Chars err);

}  // namespace kel
