/*
 * Reads records from the Auxiliary Statement file. QGRAXS checks the version in "XSVN", then
 * positions at "BENF", "DXEN" and "BPNF" in turn and copies each record into whichever caller
 * variables the argument pointers name. It also hands several fields out a second time through
 * copy pointers. QGR3TI, QGRSSI and QGRSTI read a statement's leading records and then step the
 * unit back by the number of records read, so that the next reader finds them again. Any failed
 * read is reported through report_record_read and ends the routine at once.
 */
#include "engine/auxiliary/statement_file.h"

#include "engine/auxiliary/auxiliary_damage.h"
#include "engine/auxiliary/statement_records.h"
#include "header_array/header_search.h"
#include "platform/status.h"
#include "services/error_trace.h"
#include "services/file_positioning.h"
#include "services/message_formatter.h"

namespace kel {

namespace {

// Reads through f; on failure reports it under name. True when read.
template <class F>
bool got(i4 unit, std::string_view name, Chars err, F&& f) {
  // f returns the record status. Anything other than kOk is reported under name, and the caller
  // then returns.
  const i4 st = f();
  if (st == rt::kOk) return true;
  report_record_read(st, unit, name, err);
  return false;
}

// Positions after a section header that must be there.
bool position(i4 unit, std::string_view header, Chars err) {
  Text<4> work;
  POSFIL(unit, header, work, err);
  if (!err.is_error()) return true;
  // The error trace names QGRAXS, the only caller.
  PERET("QGRAXS");
  return false;
}

template <std::size_t N, class T>
void give(const std::array<T*, N>& out, const std::array<T, N>& in) {
  for (std::size_t k = 0; k < N; ++k)
    if (out[k] != nullptr) *out[k] = in[k];
}

template <class T>
void give(T* out, T v) {
  if (out != nullptr) *out = v;
}

}  // namespace

void QGRAXS(const QgraxsArgs& a, Chars err) {
  const i4 u = a.axsun;
  Text<4> work;
  bool found = false;
  PSFILS(u, "XSVN", work, found, err);
  if (err.is_error()) return PERET("QGRAXS");
  std::array<i4, 1> version{};
  if (found && !got(u, "QGRAXS", err, [&] { return read_int_record(u, version); })) return;
  // A missing "XSVN" counts as incompatible, just as a different version number does. The message
  // lines are written before the error is set, and nothing after the head is read.
  if (!found || version[0] != a.version) {
    KLTO2(R"(\n \%\% This ZIZ/DXS file must have been written by %s.)",
          R"(\n   It is not compatible with the program you are %s.)", "an old version of QUELT", "running", 0, 0, err);
    if (err.is_error()) return PERET("QGRAXS");
    KLTO(R"(\n You need to rerun the current version of QUELT first.)", err);
    if (err.is_error()) return PERET("QGRAXS");
    err = "E-Incompatible Auxiliary files";
    PERETM("QGRAXS", err);
    return;
  }

  BenfSection benf;
  if (!position(u, "BENF", err)) return;
  if (!got(u, "QGRAXS", err, [&] { return read_int_record(u, benf.rec1); })) return;
  give(a.benf1, benf.rec1);
  if (!got(u, "QGRAXS", err, [&] { return read_int_record(u, benf.rec2); })) return;
  give(a.benf2, benf.rec2);
  if (!got(u, "QGRAXS", err, [&] { return read_int_record(u, benf.rec3); })) return;
  give(a.benf3, benf.rec3);

  std::array<i4, 8> dxen{};
  if (!position(u, "DXEN", err)) return;
  if (!got(u, "QGRAXS", err, [&] { return read_int_record(u, dxen); })) return;
  give(a.dxen, dxen);

  BpnfSection bpnf;
  if (!position(u, "BPNF", err)) return;
  if (!got(u, "QGRAXS", err, [&] { return read_logical_record(u, bpnf.rec1); })) return;
  // Record 1 fields 1 to 15 go to bpnf1, and fields 16 and 17 go to their own pointers. Record 2
  // is split the same way, with field 14 going out as numtr.
  for (std::size_t k = 0; k < 15; ++k) give(a.bpnf1[k], bpnf.rec1[k]);
  give(a.bpnf1_16, bpnf.rec1[15]);
  give(a.bpnf1_17, bpnf.rec1[16]);
  if (!got(u, "QGRAXS", err, [&] { return read_int_record(u, bpnf.rec2); })) return;
  for (std::size_t k = 0; k < 12; ++k) give(a.bpnf2[k], bpnf.rec2[k]);
  give(a.bpnf2_13, bpnf.rec2[12]);
  give(a.numtr, bpnf.rec2[13]);
  give(a.bpnf2_15, bpnf.rec2[14]);
  // The switch is only ever cleared here. When field 15 is nonzero, it keeps the caller's value.
  if (bpnf.rec2[14] == 0) give(a.switch_if_no_bpnf2_15, false);
  if (!got(u, "QGRAXS", err, [&] { return read_int_record(u, bpnf.rec3); })) return;
  give(a.bpnf3, bpnf.rec3);
  if (!got(u, "QGRAXS", err, [&] { return read_text_record(u, a.info(1)); })) return;
  if (!got(u, "QGRAXS", err, [&] { return read_text_record(u, a.stamp(1)); })) return;

  // The copies are written only after every record has been read. For example, copy_numig takes
  // "BENF" record 3 field 1 and copy_numfl takes "BPNF" record 2 field 4.
  give(a.copy_bpnf2_9, bpnf.rec2[8]);
  give(a.copy_numwr, bpnf.rec2[7]);
  give(a.copy_bpnf2_13, bpnf.rec2[12]);
  give(a.copy_numig, benf.rec3[0]);
  give(a.copy_numfl, bpnf.rec2[3]);
  give(a.copy_numtr, bpnf.rec2[13]);
  give(a.copy2_bpnf2_13, bpnf.rec2[12]);
  give(a.copy_bpnf1_1, bpnf.rec1[0]);
  give(a.copy_bpnf1_8, bpnf.rec1[7]);
  give(a.copy_bpnf1_16, bpnf.rec1[15]);
}

void QGR3TI(i4 axsun, Chars kind, i4& csno, Chars actp, bool& upmode, Chars cstp, Chars upletter, Chars err) {
  KindRecord k;
  if (!got(axsun, "QGR3TI", err, [&] { return read_kind_record(axsun, k); })) return;
  kind = k.kind.view();
  // The step back covers the kind record and the description record. A "wm" statement has a
  // mapping record between them, so it steps back 3; the mapping record's contents are read but
  // not returned.
  i4 back = 2;
  if (text_eq(k.kind.view(), "wm")) {
    MappingRecord m;
    if (!got(axsun, "QGR3TI", err, [&] { return read_mapping_record(axsun, m); })) return;
    back = 3;
  }
  DescriptionRecord d;
  if (!got(axsun, "QGR3TI", err, [&] { return read_description_record(axsun, d, 20); })) return;
  actp = d.ACTP.view();
  csno = d.CSNO;
  cstp = d.CSTP.view();
  upmode = d.upmode;
  upletter = d.upletter.view();
  KLBSP(axsun, back, err);
  if (err.is_error()) PERET("QGR3TI");
}

void QGRSSI(i4 unit, bool stepback, i4& ssno, Chars small_type, i4& litsn, Chars construction, Chars err) {
  SubsetOpening o;
  if (!got(unit, "QGRSSI", err, [&] { return read_subset_opening(unit, o); })) return;
  ssno = o.SSNO;
  small_type = o.small_type.view();
  litsn = o.LITSN;
  construction = o.construction.view();
  // Without stepback, the unit stays just after the opening record.
  if (!stepback) return;
  KLBSP(unit, 1, err);
  if (err.is_error()) PERET("QGRSSI");
}

void QGRSTI(std::string_view caller, i4 axsun, i4& setno, i4& szcn, i4& iscn, i4& iecn, Chars err) {
  const bool qg = text_eq(caller, "qg");
  if (qg) {
    KindRecord k;
    if (!got(axsun, "QGRSTI", err, [&] { return read_kind_record(axsun, k); })) return;
    if (!text_eq(k.kind.view(), "st")) return fault_in_records(axsun, "QGRSTI", "E-Expected ST", err);
  }
  SetRecord s;
  if (!got(axsun, "QGRSTI", err, [&] { return read_set_record(axsun, s); })) return;
  setno = s.number;
  szcn = s.SZCN;
  iscn = s.ISCN;
  iecn = s.IECN;
  // "qg" read two records and steps back 2. "dx" read only the set record and steps back 1. Any
  // other caller leaves the unit after the set record.
  const i4 back = qg ? 2 : (text_eq(caller, "dx") ? 1 : 0);
  if (back == 0) return;
  KLBSP(axsun, back, err);
  if (err.is_error()) PERET("QGRSTI");
}

}  // namespace kel
