// A driver that does what the main program does around the options step, in
// a child process: the start of the run with a command line, the options
// step (what it handed back written to standard error, one "name=value" a
// line), and the stop. The terminal is the one the fixture captures.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "options_fixture.h"
#include "platform/system.h"
#include "services/run_state.h"
#include "services/startup.h"
#include "services/stop.h"

namespace kel::test {

constexpr std::string_view kBanner = "<keldrovan 13-DEC-2005 (a QUELT-generated program)>";

inline std::string flag(bool b) { return b ? "1" : "0"; }

// The values the options step handed back, and the run state it left.
inline std::string handed_back(RunOptions& o) {
  std::string s;
  const auto put = [&](std::string_view name, const std::string& value) {
    s += std::string(name) + "=" + value + "\n";
  };
  put("copsw1", flag(o.copsw1));
  put("copsw2", flag(o.copsw2));
  put("rqf", std::to_string(o.rqf));
  put("notiz1", flag(o.notiz1));
  put("kz2", flag(o.kz2));
  put("usecmf", flag(o.usecmf));
  put("cmfun", o.cmfun > 0 ? "unit" : std::to_string(o.cmfun));
  put("cpu", std::to_string(o.cpu));
  put("svx", std::to_string(o.svx));
  put("reuse", std::to_string(o.reuse));
  put("refine", std::to_string(o.refine));
  put("dspwid", std::to_string(o.dspwid));
  put("dsplen", std::to_string(o.dsplen));
  put("dspdec", std::to_string(o.dspdec));
  put("dwscpy", flag(o.dwscpy));
  put("optdws", flag(o.optdws));
  put("tword", o.tword.str());
  put("warn", std::to_string(o.warn));
  put("nsubint", std::to_string(o.nsubint));
  put("axsroot", std::string(trimmed(o.axsroot.view())));
  put("axtroot", std::string(trimmed(o.axtroot.view())));
  put("bcvsw", flag(o.bcvsw));
  put("notdpn", flag(o.notdpn));
  put("optdoi", flag(o.optdoi));
  put("notd1c", flag(o.notd1c));
  put("optnel", flag(o.optnel));
  put("lowmem", flag(o.lowmem));
  put("eqonly", flag(o.eqonly));
  put("neq", flag(o.neq));
  put("nds", flag(o.nds));
  put("nwr", flag(o.nwr));
  put("nud", flag(o.nud));
  put("nosim", flag(o.nosim));
  put("eaa", "'" + o.eaa.str() + "'");
  put("notm28", flag(o.notm28));
  put("tmplog", flag(o.tmplog));
  put("keeptl", flag(o.keeptl));
  put("nas", flag(o.nas));
  put("newton", flag(o.newton));
  put("sui", flag(o.sui));
  put("qgchel", QGCHEL.levels.str());
  std::string on;
  for (int n = 1; n <= QgdebgBlock::kSwitches; ++n)
    if (QGDEBG.at(n)) on += (on.empty() ? "" : ",") + std::to_string(n);
  put("debug", on);
  bool recovery = false, cmf = false;
  Text<1> mode;
  i4 unit = 0;
  Text<70> err;
  KLREC(recovery, err);
  KLCMDF(cmf, err);
  KLLOG(mode, unit, err);
  put("recovery", flag(recovery));
  put("cmfflag", flag(cmf));
  put("logmode", mode.str());
  return s;
}

// Runs the driver; the handed-back values in handed (name -> value).
inline int run_driver(RunOptions& opts, const std::vector<std::string>& args,
                      std::map<std::string, std::string>& handed) {
  const std::string path = "handed.txt";
  std::remove(path.c_str());
  const int status = run_in_child([&] {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) ::dup2(fd, 2);
    std::vector<const char*> argv = {"keldrovan"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    rt::set_command_line(static_cast<int>(argv.size()), argv.data());
    Text<70> err;
    KLSTRT(Text<70>(kBanner).view(), "2005     ", true, false, "QGPROG", 32000, err);
    if (!err.is_error()) {
      QGDEBG.at(7) = true;
      QGDEBG.at(201) = true;
      QGCOP(opts.args(), err);
      const std::string text = handed_back(opts);
      std::fputs(text.c_str(), stderr);
      std::fflush(stderr);
    }
    KLSTOP(err);
  });
  handed.clear();
  const std::string text = read_file(path);
  for (std::size_t from = 0, end; (end = text.find('\n', from)) != std::string::npos; from = end + 1) {
    const std::string l = text.substr(from, end - from);
    const std::size_t eq = l.find('=');
    if (eq != std::string::npos) handed[l.substr(0, eq)] = l.substr(eq + 1);
  }
  return status;
}

}  // namespace kel::test
