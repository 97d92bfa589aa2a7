// Fixture for the tests of the run's files: the start of a run (temporary
// directory, the process's state at its start, run state, terminal
// captured), and helpers that store a Command file, describe logical files
// and look into the files written.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/blocks/dxinc5.h"
#include "platform/files.h"
#include "run/blocks/cvlopn.h"
#include "run/blocks/e2wk.h"
#include "run/blocks/niouf.h"
#include "run/blocks/qgaal1.h"
#include "run/blocks/qgaal2.h"
#include "run/blocks/qglg1.h"
#include "run/blocks/qgslc1.h"
#include "run/blocks/qgun1.h"
#include "run/blocks/rdti.h"
#include "run/command_file/command_file_root.h"
#include "run/files/data_files.h"
#include "services/command_file.h"
#include "services/creation_info.h"
#include "services/named_file_open.h"
#include "services/run_state.h"
#include "services/start_of_run.h"
#include "services/startup_block.h"

namespace kel::test::run_files {

// The prototypes of the statements these tests use, as the statement table
// holds them.
inline const std::vector<std::string> kProtos = {
    "equations file = * ;",
    "solution file = * ;",
    "use environment|lu|equations|bcv file * ;",
    "display file|width|length|decimals = * ;",
    "extrapolation accuracy file = yes|NO ;",
    "file * = * ;",
    "updated file|terminal|formula ... ;",
    "intermediate file|extra * = * ;",
    "model = * ;",
    "version = * ;",
    "identifier = ... ;",
    "Auxiliary files = * ;",
    "BCV file = * ;",
    "slc file|system_coefficients = YES|no ;",
    "CVL file|system_coefficients = * ;",
    "UDC file = * ;",
    "AVC file = * ;",
};

// One logical file of the model.
struct LogicalFile {
  std::string lname{};
  std::string type = "old";  // "old", "new", "wuv"
  char form = 'h';
  char fludst = 'n';
  std::string flanam{};      // the model's own name ("a" status) when not empty
  bool used = true;
  i4 flrls = 0;
};

// The run settings and outputs of QGOADF, owned by the test; the table
// and the statement store are the modules'.
struct DataFileRun {
  struct Settings {
    bool udcap = false, doud = false, dowr = true, mstsim = false, usoebc = false;
    i4 nsol = 1;
    std::array<i4, 3> steps{1, 0, 0};
    std::string method = "      ";
    bool termsw = false, extif = false;
    i4 nsubint = 1;
    bool autoacc = false, memopt = false, sui = false, finsw = false;
  };
  Settings settings;
  i4 numfl = 0;
  i4 rdun = 0, wrun = 0, lfnord = 0, lfnowr = 0;
  Text<1> lffowr;
  Text<512> finame;

  QgoadfArgs args() {
    Dxinc5Module& m = DXINC5;
    return QgoadfArgs{.mmnfl = m.MMNFL, .numfl = numfl, .afn = m.afn(), .afs = m.afs(), .rdun = rdun,
                      .wrun = wrun, .axtun = 0, .udcap = settings.udcap, .doud = settings.doud,
                      .dowr = settings.dowr, .mstsim = settings.mstsim, .usoebc = settings.usoebc, .nstdim = 3,
                      .nsol = settings.nsol, .steps = settings.steps, .method = settings.method,
                      .banner = "KELDROVAN test", .lfnord = lfnord, .lfnowr = lfnowr, .lffowr = lffowr,
                      .flrls = m.FLRLS, .mmcmch = KLCM.MMCMCH, .cmch = KLCM.CMCH, .mmcm = KLCM.MMCM,
                      .cmst = KLCM.CMST, .cmen = KLCM.CMEN, .numcm = KLCM.NUMCM, .flsm = m.FLSM.span(),
                      .fltyp = m.FLTYP.ref(), .flstat = m.FLSTAT.ref(), .flfm = m.FLFM.ref(),
                      .fllnam = m.FLLNAM.ref(), .flanam = m.FLANAM.ref(), .fludst = m.FLUDST.ref(),
                      .flntru = m.FLNTRU, .termsw = settings.termsw, .extif = settings.extif,
                      .nsubint = settings.nsubint, .autoacc = settings.autoacc, .memopt = settings.memopt,
                      .sui = settings.sui, .finame = finame, .finsw = settings.finsw};
  }
};

class Fixture : public start_of_run::Fixture {
 protected:
  // Stores the Command file name (written with content) as the main program
  // reads it: counting, then storing; a Command file is then in use and the
  // run is in batch (no recovery mode).
  void command_file(const std::string& name, const std::string& content) {
    write_file(name, content);
    KLBAS1.cmf_name = name;
    CharArray table(256, kProtos.size());
    for (std::size_t i = 0; i < kProtos.size(); ++i) table(i + 1) = kProtos[i];
    const i4 n = static_cast<i4>(kProtos.size());
    Text<70> e;
    bool ok = false;
    KLCM.MMCM = KLCM.MMCMCH = 1;
    KLCM.CMST.assign(1, 0);
    KLCM.CMEN.assign(1, 0);
    KLCM.CMCH.assign(1, ' ');
    for (bool counting : {true, false}) {
      rt::OpenOptions options;
      options.status = rt::OpenStatus::Old;
      ASSERT_EQ(rt::open(kCmfUnit, name, options), 0);
      CMRDF(kCmfUnit, n, table, counting, KLCM.MMCMCH, "MMCMCH", KLCM.CMCH, KLCM.MMCM, "MMCM", KLCM.CMST, KLCM.CMEN,
            KLCM.NUMCM, ok, e);
      ASSERT_FALSE(e.is_error()) << e.str() << out();
      if (counting) {
        KLCM.MMCM = std::max(1, KLCM.NUMCM);
        KLCM.MMCMCH = std::max(1, KLCM.CMST[0]);
        KLCM.CMST.assign(static_cast<std::size_t>(KLCM.MMCM), 0);
        KLCM.CMEN.assign(static_cast<std::size_t>(KLCM.MMCM), 0);
        KLCM.CMCH.assign(static_cast<std::size_t>(KLCM.MMCMCH), ' ');
      }
    }
    ASSERT_TRUE(ok) << out();
    rt::close(kCmfUnit);
    KLSCMF(true);
    KLSREC(false);
    form_cmroot(e);
    out();
  }

  // The logical-file table of the model: rows 1..files.size(), capacity mmnfl.
  void logical_files(const std::vector<LogicalFile>& files, i4 extra_rows = 3) {
    Dxinc5Module& m = DXINC5;
    const i4 mmnfl = static_cast<i4>(files.size()) + extra_rows;
    const std::size_t n = static_cast<std::size_t>(mmnfl);
    m.MMNFL = mmnfl;
    for (TextColumn* c : {&m.FLTYP, &m.FLFM, &m.FLUDST, &m.FLSTAT, &m.FLSPSP, &m.FLLNAM, &m.FLANAM, &m.FLTOO,
                          &m.FLUDH1})
      c->chars.assign(c->len * n, ' ');
    m.AFN.chars.assign(m.AFN.len * n * 9, ' ');
    m.AFS.chars.assign(n * 9, ' ');
    m.FLRLS.assign(n, 0);
    m.FLNTRU.assign(n, -1);
    m.FLSM.resize(n);
    for (std::size_t i = 0; i < files.size(); ++i) {
      const LogicalFile& f = files[i];
      const std::size_t r = i + 1;
      m.FLTYP.ref()(r) = f.type;
      m.FLFM.ref()(r) = std::string(1, f.form);
      m.FLUDST.ref()(r) = std::string(1, f.fludst);
      m.FLSTAT.ref()(r) = f.flanam.empty() ? "u" : "a";
      m.FLANAM.ref()(r) = f.flanam;
      m.FLLNAM.ref()(r) = f.lname;
      m.FLRLS[i] = f.flrls;
      m.FLSM[i] = f.used;
    }
    numfl = static_cast<i4>(files.size());
  }

  // A Report file on its own unit, written from now on.
  void report_file() {
    rt::OpenOptions options;
    options.status = rt::OpenStatus::Replace;
    ASSERT_EQ(rt::open(kReportUnit, "run.rpt", options), 0);
    KLSRPT(true, kReportUnit);
  }
  std::string report() {
    rt::flush(kReportUnit);
    return read_file("run.rpt");
  }

  // A Header Array file holding only its Creation Information; its bytes.
  std::string har_file(const std::string& name) {
    rt::OpenOptions options;
    options.status = rt::OpenStatus::Replace;
    options.form = rt::Form::Unformatted;
    EXPECT_EQ(rt::open(kScratchUnit, name, options), 0);
    Text<70> e;
    WRCREF(kScratchUnit, "test data", "header", e);
    EXPECT_FALSE(e.is_error()) << e.str();
    rt::close(kScratchUnit);
    return read_file(name);
  }

  static constexpr i4 kScratchUnit = 94;
  static constexpr i4 kCmfUnit = 95;
  static constexpr i4 kReportUnit = 96;
  i4 numfl = 0;
};

// The records of an unformatted sequential file, each without its length
// markers.
inline std::vector<std::string> records(const std::string& path) {
  const std::string bytes = read_file(path);
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p + 4 <= bytes.size()) {
    std::uint32_t n = 0;
    std::memcpy(&n, bytes.data() + p, 4);
    if (p + 8 + n > bytes.size()) break;
    out.push_back(bytes.substr(p + 4, n));
    p += 8 + n;
  }
  return out;
}

// The headers of a Header Array file (its records of four characters), in order.
inline std::vector<std::string> headers(const std::string& path) {
  std::vector<std::string> out;
  for (const std::string& r : records(path))
    if (r.size() == 4) out.push_back(r);
  return out;
}

// The records of the array at header, from its header record to the next.
inline std::vector<std::string> array_records(const std::string& path, const std::string& header) {
  std::vector<std::string> out;
  bool in = false;
  for (const std::string& r : records(path)) {
    if (r.size() == 4) in = r == header;
    if (in) out.push_back(r);
  }
  return out;
}

inline bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace kel::test::run_files
