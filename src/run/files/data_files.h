// The logical data files: the statuses of their versions, their naming and
// opening before the first pass, and the check of the Display file's name
// against theirs.
#pragma once

#include <span>
#include <string_view>

#include "platform/fixed_text.h"

namespace kel {

// Every status of rows 1 to MMNFL, slots 1 to 9, to "n". afs is MMNFL x 9,
// first index fastest; err is neither read nor changed.
void QGIAFS(i4 mmnfl, CharArrayRef afs, Chars err);

// The arguments of QGOADF in its order (the error text apart). afn and afs
// are MMNFL x 9, first index fastest; the columns have MMNFL entries.
struct QgoadfArgs {
  i4 mmnfl = 0;                 // 1
  i4 numfl = 0;                 // 2
  CharArrayRef afn{};             // 3: out, 512 characters each
  CharArrayRef afs{};             // 4: in/out
  i4& rdun;                     // 5: out
  i4& wrun;                     // 6: out
  i4 axtun = 0;                 // 7: not read
  bool udcap = false;           // 8: update switch
  bool doud = false;            // 9: final updates are done
  bool dowr = false;            // 10: writes are done
  bool mstsim = false;          // 11: simulation switch
  bool usoebc = false;          // 12: existing Equations and BCV files are used
  i4 nstdim = 3;                // 13: entries of steps
  i4 nsol = 1;                  // 14: number of solutions
  std::span<const i4> steps{};    // 15: step numbers (entry 1 read)
  std::string_view method{};      // 16: solution method, 6 characters
  std::string_view banner{};      // 17: program banner, 70 characters
  i4& lfnord;                   // 18: in/out
  i4& lfnowr;                   // 19: out
  Chars lffowr{};                 // 20: out
  std::span<i4> flrls{};          // 21: in/out
  i4 mmcmch = 0;                // 22-27: the statement store
  std::span<char> cmch{};
  i4 mmcm = 0;
  std::span<i4> cmst{};
  std::span<i4> cmen{};
  i4 numcm = 0;
  std::span<bool> flsm{};         // 28
  CharArrayRef fltyp{};           // 29: 3 characters
  CharArrayRef flstat{};          // 30: 1 character
  CharArrayRef flfm{};            // 31: 1 character
  CharArrayRef fllnam{};          // 32: 20 characters
  CharArrayRef flanam{};          // 33: 40 characters
  CharArrayRef fludst{};          // 34: 1 character
  std::span<i4> flntru{};         // 35: out
  bool termsw = false;          // 36: terminal data switch
  bool extif = false;           // 37: an extra data file
  i4 nsubint = 1;               // 38: number of subintervals
  bool autoacc = false;         // 39: automatic accuracy
  bool memopt = false;          // 40: memory option
  bool& sui;                    // 41: in/out, save updated formula-initial data
  Chars finame{};                 // 42: out, formula-initial file name (512)
  bool finsw = false;           // 43: formula-initial switch
};

// Names every version of every logical data file, opens the originals and
// creates the new files once, names and test-creates the updated and
// intermediate versions.
void QGOADF(const QgoadfArgs& a, Chars err);

// Refuses a Display file named like any version of a logical data file.
// afn is MMNFL x 9, first index fastest.
void QGNTDS(i4 mmnfl, i4 numfl, CharArrayRef afn, CharArrayRef fllnam, CharArrayRef fltyp, bool dspopen,
            std::string_view dspnam, i4 dsplen, Chars err);

}  // namespace kel
