// The main program's own variables: the run options, the counts read from
// the Auxiliary Statement file, the switches the run derives from them, the
// main-file names and the pass variables. They live for the whole process;
// the shared blocks of the run (QGUN1, QGLG1, QGPF1 ...) live in run/blocks.
#pragma once

#include <array>

#include "platform/fixed_text.h"

namespace kel {

// Literals of the program.
// The banner is a text of 70 characters, the stamp one of 40: routines take them at those lengths.
inline const Text<70> kBanner("<keldrovan 13-DEC-2005 (a QUELT-generated program)>");
inline constexpr std::string_view kYearsText = "2005-2025";
inline constexpr std::string_view kLibraryName = "QGPROG";
inline constexpr i4 kProgramVersion = 32000;
inline constexpr std::string_view kProgramName = "keldrovan";
inline constexpr std::string_view kCaller = "qg";
inline const Text<40> kProgramStamp("at 16:17:42 on 13-DEC-2005");
inline constexpr i4 kDebugLimit = 200;
inline constexpr i4 kSetMapValues = 100;  // first capacity of the set-mapping values store

struct MainState {
  Text<70> ERRMES;

  // Run options (the options step and the option statements).
  bool USECMF = false;
  i4 CMFUN = 0;
  i4 OPTRQF = 0;
  bool NOTIZ1 = false, OPTKZ2 = false;
  i4 DSPWID = 0, DSPLEN = 0, DSPDEC = 0;
  bool OPTDWS = false, DWSCPY = false;
  Text<3> TWORD;
  bool NOTDPN = false, OPTDOI = false, NOTD1C = false, OPTNEL = false;
  bool OPTNEQ = false, OPTNDS = false, OPTNWR = false, OPTNUD = false, NOSIM = false;
  Text<1> EAAANS;
  bool NOTM28 = false, OPTNAS = false, NEWTON = false, OPTSUI = false;
  Text<1> OPTSSL, OPTSUP;
  bool LEVRES = false;
  bool CLIFIL = false;
  Text<512> CLINAM;
  bool SVIFIL = false;
  Text<512> SVINAM;
  bool RNDMIZ = false, SERSTY = false;
  bool CPAPRX = false, CPRSTC = false;
  i4 CPSTPS = 0;
  float CPRMIN = 0.0f;
  bool APRXRN = false, AUTSHK = false;
  bool TMPLOG = false, KEEPTL = false;
  bool COPSW1 = false, COPSW2 = false;
  bool BCVSW = false, EQONLY = false;
  // The four low-memory switches: the CWK and EWK work files, one no part of
  // the program sets, and the memory option.
  bool CWKSW = false, LMSW = false, EWKSW = false, LOWMEM = false;

  // Counts and switches read from the Auxiliary Statement file.
  std::array<i4, 14> BENF1{};      // 1 NSSMP and 2 the element names in use go to QGTPSI and QGTPEI
  std::array<i4, 5> BENF2{};
  i4 NUMRIG = 0;                   // "BENF" record 3: NUMIG (in DXINC5), NUMRIG, a memory count
  i4 BENF33 = 0;
  std::array<i4, 8> DXEN{};
  bool DODS = false, DOEQ = false, UDCAP = false, EQCAP = false, MSTSIM = false;
  std::array<bool, 10> SIMFLG{};   // "BPNF" record 1 fields 6, 7, 9 to 15: simulation capabilities
  bool DOWR = false, DOAS = false;
  bool XSALLOW = false;            // field 17: extra statements allowed
  i4 NUMCS = 0, SIMCT1 = 0, SIMCT2 = 0, NUMFL = 0, NUMRD = 0, NUMDS = 0;
  i4 MEM2A = 0, MEM2B = 0;         // "BPNF" record 2 fields 10 and 11
  i4 NCSTN = 0, NUMAS = 0;
  i4 NUMEQ = 0, NDSCNT = 0, NWRCNT = 0, NCOND = 0, BPNF35 = 0;
  Text<512> INFNAM;                // the model's Information file
  Text<40> AXSSTM, AXTSTM;
  // Copies as read, before extra statements change them.
  i4 NUMDSF = 0, NUMWRF = 0, NUMTRF = 0, NUMASF = 0, NASCNT = 0, NUMIGF = 0, NUMFLF = 0;
  bool DODSF = false, DOWRF = false, DOASF = false;
  bool MSTSIF = false;             // MSTSIM as read, for QGONDF, QGRFTD and QGCMF

  // Start-up.
  Text<512> AXSROOT, AXTROOT;
  bool TLGEND = false, AFSSET = false;
  float CPUST = 0.0f, CPUEND = 0.0f, HMEMMB = 0.0f;
  i4 EL2UN = 0;                    // the element scratch file; 0 once it is deleted
  i4 NEXFL = 0, NEXST = 0, NEXSS = 0, NEXWR = 0, NEXDS = 0, NEXIG = 0, NEXTR = 0;

  // Preparing the passes.
  bool EXTRST = false;
  bool DOUD = false, ECHALL = false, ECHO1 = false;
  bool CLSTMT = false, SHSTMT = false, FLSTMT = false;
  Text<6> METHOD;
  i4 MMNZ = 0, MMNZ1 = 0;
  i4 FSTPNO = 0;                   // number of the first pass
  i4 KPASS = 0, NPASS = 0, KSTEP = 0;
  bool SOLSKP = false;
  Text<1> NWTANS;                  // the Newton-correction answer of the pass announcement
  Text<15> NWTNAM;                 // its list of names (none in this program)
  bool EXTIF = false;              // passed to QGCDFE

  // The run-control statements' main files and settings (QGONDF).
  Text<512> EQFNAM, QGOF15, DSPNAM, QGOF17, BCVNAM, CWKNAM, SWKNAM, SLNNAM, DWKNAM, EWKNAM, UWKNAM;
  Text<6> QGOT25;
  i4 MMRDR = 0;
  i4 EQFLEN = 0, QGOL28 = 0, DSPLN = 0, QGOL30 = 0, BCVLEN = 0, SLNLEN = 0;
  bool SEVSOL = false;             // several solutions, extrapolated (read again by QGCDFE)
  Text<8> MODNAM;
  i4 MODVER = 0;
  Text<60> MODIDT;
  i4 ACCFIG = 0;
  float ACCPCT = 0.0f;
  Text<1> ACCCRT;
  float MINSUB = 0.0f;
  Text<1> MINSBF;
  bool SCALEQ = false;
  Text<512> QGOF64;
  bool DELBCV = false;
  Text<512> SLCNAM, CVLNAM, UDCNAM, AVCNAM;
  bool CVLFIL = false, UDCFIL = false, AVCFIL = false, SYSCOF = false;
  i4 UDCUN = 0, AVCUN = 0;

  // The data files and the pass loop.
  i4 LFNORD = 0, LFNOWR = 0;
  Text<1> LFFOWR;
  i4 RDFSNO = 0, WRFSNO = 0;
  float ZDDEF1 = 0.0f, ZDDEF2 = 0.0f;  // zero-divide defaults, the model blocks' arguments 22 and 23
  bool BLKSW = false;              // the model blocks' argument 38
  bool PASSSW = false;             // a switch of the pass loop
  i4 DSPSET1 = 0, DSPSET2 = 0;     // the two display settings of the model blocks: page number, lines used
  // The display options as the statement routines take them (1 or 0), and
  // the constants the model blocks receive as variables.
  i4 DSPNEW = 0, DSPOMI = 0, DSPROW = 0, TXTWID = 0;
  i4 MMNRDV = 0, MMNCSV = 0, ONE = 0, NDEBG = 0;
  Text<512> QGOA42;                // QGOADF argument 42
  bool QGOA36 = false, QGOA37 = false, QGOA41 = false, QGOA43 = false;
  bool FSTPAS = false, FSTSTP = false, LATPAS = false;
  bool UDLAST = false;             // an update-mode write in the last pass too: never in this program
  bool RFTDON = false;             // QGRFTD has run outside the first pass of the run
  Text<2> ACTP;
  i4 SSNO = 0, LITSN = 0;
  Text<1> SETTP, SSLET2;
  i4 NSTBCV = 0, NSSBCV = 0, NSMBCV = 0, NELBCV = 0;
  float CPUSST = 0.0f, CPUSEN = 0.0f;  // CPU at the start and end of a pass's statements
  Text<70> BLKTXT;                 // the model blocks' work text
  Text<12> WRKNAM;                 // QGTEM's work name
  i4 MEM1BY = 0, MEM2BY = 0;       // the memory reports' byte estimates

  // Load state: everything zero, every text blank.
  void reset() { *this = MainState(); }
};
extern MainState MAINST;

}  // namespace kel
