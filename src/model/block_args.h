// The parameters of the model's two statement blocks, M00001 and M00002:
// one list of 121, the error text last, passed by the main program to both
// blocks in every pass, the same variables each time.
//
// The record holds parameters 1 to 120 in their order; the error text is the
// blocks' own last argument. Scalars are pointers to the caller's variables
// (the blocks and the routines they call read them when they run and some
// write them); arrays and texts are views of the caller's storage. Fields
// marked "not used" are carried for the list's sake and may stay unset; every
// other pointer must be set before a block runs. Names are those of the
// statement routines that receive the parameter.
#pragma once

#include <span>

#include "platform/fixed_text.h"

namespace kel {

struct ModelBlockArgs {
  i4* RDUN = nullptr;             // 1: unit of the data file read (QGUN1 word 6)
  Chars ARG02;                    // 2: a work text of 70 (not used)
  i4* ARG03 = nullptr;            // 3: QGPF1 word 8 (not used)
  i4* MMRECL = nullptr;           // 4: QGPF1 word 9
  i4* MMNST = nullptr;            // 5: length of the set tables
  i4* NUMST = nullptr;            // 6: sets in use
  std::span<i4> SSZ;              // 7: set sizes
  std::span<i4> SZUB;             // 8: upper bounds of set sizes
  i4* LFNORD = nullptr;           // 9: logical file open on RDUN
  i4* LFNOWR = nullptr;           // 10: logical file open on WRUN
  Chars LFFOWR;                   // 11: form of the file open on WRUN (1)
  i4* RDFSNO = nullptr;           // 12: version of the data files read in this pass
  i4* WRFSNO = nullptr;           // 13: version of the data files written
  Chars TXOOTM;                   // 14: text order of writes to the terminal (3)
  i4* MMNRD = nullptr;            // 15: length of the read tables (20)
  CharArrayRef RDTXOR;            // 16: per read, the text order found (1)
  CharArrayRef RDLNM;             // 17: per read, the long name found (70)
  bool* ECHO1 = nullptr;          // 18: echo switch
  i4* KSOL = nullptr;             // 19: QGPF1 word 1, the current solution
  i4* LASTSL = nullptr;           // 20: QGPF1 word 2
  i4* WRGATE = nullptr;           // 21
  float* ZDZZ = nullptr;          // 22: value stored for 0/0
  float* ZDNZ = nullptr;          // 23: value stored for nonzero/0
  i4* ARG24 = nullptr;            // 24: the constant 1 (not used)
  i4* ARG25 = nullptr;            // 25: a word of QGEXT (not used)
  i4* MMNFL = nullptr;            // 26: length of the logical-file tables
  i4* NUMFL = nullptr;            // 27: logical files
  CharArrayRef AFN;               // 28: actual file names, MMNFL x 9 (512)
  CharArrayRef AFS;               // 29: actual file statuses, MMNFL x 9 (1)
  std::span<i4> FLRLS;            // 30: per logical file, line length of text files
  i4* MMNIG = nullptr;            // 31: length of the per-statement tables
  CharArrayRef DOIG;              // 32: per statement, "y" carry it out, "n" skip it (1)
  i4* NSSMP = nullptr;            // 33: QGTPSI word 1, subset-map entries in use
  i4* ARG34 = nullptr;            // 34: the constant 1 (not used)
  i4* ARG35 = nullptr;            // 35: a word of QGEXT (not used)
  i4* ARG36 = nullptr;            // 36: the constant 1 (not used)
  Chars ARG37;                    // 37: a text of 12 of QGEXTC (not used)
  bool* ARG38 = nullptr;          // 38: a switch (not used)
  i4* ARG39 = nullptr;            // 39: QGPF1 word 6 (not used)
  i4* ARG40 = nullptr;            // 40: QGRCW1 word 1 (not used)
  i4* ARG41 = nullptr;            // 41 (not used)
  i4* ARG42 = nullptr;            // 42 (not used)
  Chars ARG43;                    // 43: a text of 1 (not used)
  Chars ARG44;                    // 44: QGRCW2 second flag (not used)
  Chars ARG45;                    // 45: QGRCW2 first flag (not used)
  i4* ARG46 = nullptr;            // 46: the constant 200 (not used)
  std::span<bool> ARG47;          // 47: the 202 debug switches QGDEBG (not used)
  i4* ARG48 = nullptr;            // 48 (not used)
  bool* PRELIM = nullptr;         // 49: QGPREI word 2, this is the preliminary pass
  i4* AXSUN = nullptr;            // 50: QGUN1 word 8, the Auxiliary Statement file
  i4* AXTUN = nullptr;            // 51: QGUN1 word 9 (not used)
  i4* WRUN = nullptr;             // 52: QGUN1 word 7, the data file written
  i4* CWKUN = nullptr;            // 53: QGUN1 word 10
  i4* WKRECL = nullptr;           // 54
  i4* DSPUN = nullptr;            // 55: QGUN1 word 3, the Display file
  i4* DSPWID = nullptr;           // 56: Display file settings
  i4* DSPLPG = nullptr;           // 57
  i4* DSPDEC = nullptr;           // 58
  bool* DODS = nullptr;           // 59: displays are to be done
  bool* DOWR = nullptr;           // 60: writes are to be done
  i4* ARG61 = nullptr;            // 61 (not used)
  bool* DSPASS = nullptr;         // 62
  bool* WRPASS = nullptr;         // 63
  i4* KPASS = nullptr;            // 64: the pass number (0 the preliminary pass)
  i4* LASTPS = nullptr;           // 65: number of the last pass
  bool* SERTAB = nullptr;         // 66
  i4* DSPNEW = nullptr;           // 67: Display file layout
  i4* DSPOMI = nullptr;           // 68
  i4* DSPROW = nullptr;           // 69
  i4* DSPPAG = nullptr;           // 70
  i4* DSPLIN = nullptr;           // 71
  i4* TXTWID = nullptr;           // 72
  i4* ARG73 = nullptr;            // 73: the constant 1 (not used)
  i4* ARG74 = nullptr;            // 74: a word of QGEXT (not used)
  CharArrayRef STLB;              // 75: set labels (80)
  CharArrayRef STELHD;            // 76: headers of the sets' element names (4)
  CharArrayRef STNM;              // 77: set names (12)
  std::span<i4> ELAD;             // 78: where each set's element names start in STEL
  std::span<i4> STELFN;           // 79 (not used)
  std::span<i4> STIST;            // 80
  CharArrayRef STELST;            // 81 (1)
  i4* MMNCS = nullptr;            // 82: the number of coefficients (46)
  CharArrayRef ARG83;             // 83: the coefficient names (not used)
  std::span<i4> CSPOS;            // 84: coefficient positions
  std::span<i4> CSSZAS;           // 85: MMNCS x 7
  std::span<i4> CSUPOS;           // 86
  i4* NUMRD = nullptr;            // 87
  std::span<i4> RDCSNO;           // 88: per read, its coefficient
  CharArrayRef CSLB;              // 89: the coefficient texts (80)
  std::span<i4> RDAG;             // 90: MMNRD x 7
  CharArrayRef IGTP;              // 91: statement kinds (2)
  CharArrayRef FLFM;              // 92: per logical file, its form (1)
  std::span<i4> RDFLN;            // 93: per read, its logical file
  CharArrayRef RDIN;              // 94: per read, a letter (1)
  bool* DOUD = nullptr;           // 95 (not used)
  CharArrayRef FLLNAM;            // 96 (not used)
  CharArrayRef FLTYP;             // 97 (not used)
  CharArrayRef FLUDST;            // 98 (not used)
  CharArrayRef RDHD;              // 99 (not used)
  i4* MMNWR = nullptr;            // 100 (not used)
  i4* NUMWR = nullptr;            // 101 (not used)
  CharArrayRef WRHD;              // 102 (not used)
  std::span<i4> WRFLN;            // 103 (not used)
  i4* MMNTR = nullptr;            // 104 (not used)
  i4* NUMTR = nullptr;            // 105 (not used)
  CharArrayRef TRHD;              // 106 (not used)
  std::span<i4> TRFLN1;           // 107 (not used)
  std::span<i4> TRFLN2;           // 108 (not used)
  i4* MMNSS = nullptr;            // 109: length of the subset tables
  i4* NUMSS = nullptr;            // 110 (not used)
  std::span<i4> SSIOS;            // 111
  std::span<i4> SSMPST;           // 112: where each subset's map starts in SSMP (MMNSS + 1)
  CharArrayRef SSENHD;            // 113 (not used)
  std::span<i4> SSENFN;           // 114 (not used)
  std::span<i4> ARG115;           // 115: one entry per coefficient (not used)
  bool* FSTSOL = nullptr;         // 116: pass 1 with QGPF1 word 6 at 1
  bool* FSTPAS = nullptr;         // 117: pass 1 with QGPF1 words 1 and 6 at 1
  bool* LATPAS = nullptr;         // 118: a later pass or solution
  bool* UDLAST = nullptr;         // 119
  std::span<i4> FLNTRU;           // 120 (not used)
};

}  // namespace kel
