// The ten levels, each the element-by-element quotient of two arrays under
// the zero-divide rule, and their _HAT forms 100*(1-X)/X.
#include "model/formula_frame.h"
#include "model/quotients.h"

namespace kel {

namespace {

// target = Q(a, b), element by element; a, b and target share their sets,
// so storage order is the order of the formula's loops.
void level(std::string_view routine, std::string_view name, const FormulaTables& t, std::string_view flag,
           StorageUse a, StorageUse b, Storage& target, i4 target_no, float dzz, float dnz, Chars err) {
  // The frame takes the public routine's name and its target's name, not this helper's.
  FormulaFrame f(routine, name);
  // fits makes sure a, b and the target each have their sets' extents. quotients relies on that,
  // walking all three as one flat run of target.count() values.
  if (!f.start(flag, err) || !f.fits(t, {a, b, {target, target_no}}, {}, err)) return;
  // zd holds the two defaults and counts each use of them. finish reads those counts for the
  // report.
  ZeroDivide zd{dzz, dnz};
  // With a = 2, b = 0 and dnz = -1, the element becomes -1 and nnz goes up by one. With a = 0 and
  // b = 0, it takes dzz and nzz goes up.
  quotients(a.storage.values.data(), b.storage.values.data(), target.values.data(), target.count(), zd);
  f.finish(t, &zd, err);
}

// target = H(level), element by element.
void hat(std::string_view routine, std::string_view name, const FormulaTables& t, std::string_view flag,
         StorageUse lvl, Storage& target, i4 target_no, float dzz, float dnz, Chars err) {
  // These are the same frame steps as in level, with one source storage in place of two.
  FormulaFrame f(routine, name);
  if (!f.start(flag, err) || !f.fits(t, {lvl, {target, target_no}}, {}, err)) return;
  ZeroDivide zd{dzz, dnz};
  // hats gives 100*(1 - x)/x. x = 0.25 gives 100*0.75/0.25 = 300, and x = 1 gives 0. x = 0 gives
  // 100 times dnz, since 1 - 0 is nonzero.
  hats(lvl.storage.values.data(), target.values.data(), target.count(), zd);
  f.finish(t, &zd, err);
}

}  // namespace

// TO_L = Q(VOA, VOM), element by element.
void S00010(const FormulaTables& t, std::string_view flag, const Storage& C00022, const Storage& C00024,
            Storage& C00025, float dzz, float dnz, Chars err) {
  level("S00010", "TO_L", t, flag, {C00022, 22}, {C00024, 24}, C00025, 25, dzz, dnz, err);
}

void S00011(const FormulaTables& t, std::string_view flag, const Storage& C00025, Storage& C00026, float dzz,
            float dnz, Chars err) {
  // Each _HAT routine takes the target its level routine just wrote, here C00025 from S00010.
  hat("S00011", "TO_HAT", t, flag, {C00025, 25}, C00026, 26, dzz, dnz, err);
}

// TF_L(i, j, k) = Q(VFA(M3(i), j, k), C00011(i, j, k)).
void S00012(const FormulaTables& t, std::string_view flag, const Storage& C00011, const Storage& C00021,
            Storage& C00027, float dzz, float dnz, Chars err) {
  // TF_L cannot use level, because its numerator VFA is read through map 3, so VFA and TF_L differ
  // in their first set.
  FormulaFrame f("S00012", "TF_L");
  if (!f.start(flag, err) || !f.fits(t, {{C00011, 11}, {C00021, 21}, {C00027, 27}}, {3}, err)) return;
  ZeroDivide zd{dzz, dnz};
  const i4* m3 = SubsetMaps(t.SSMPST).map(3);
  const i4 n1 = set_size(t, 1), n6 = set_size(t, 6), n3 = set_size(t, 3);
  // The loops run in TF_L's storage order (i fastest), the order the flat helper would take.
  for (i4 k = 1; k <= n1; ++k)
    for (i4 j = 1; j <= n6; ++j)
      for (i4 i = 1; i <= n3; ++i) C00027(i, j, k) = zd.q(C00021(m3[i - 1], j, k), C00011(i, j, k));
  // &zd: this routine divides, so its counts go to the report.
  f.finish(t, &zd, err);
}

void S00013(const FormulaTables& t, std::string_view flag, const Storage& C00027, Storage& C00028, float dzz,
            float dnz, Chars err) {
  hat("S00013", "TF_HAT", t, flag, {C00027, 27}, C00028, 28, dzz, dnz, err);
}

// TPD_L = Q(C00006, C00015). As with every level built by level, its three storages share their
// sets, which fits checks.
void S00014(const FormulaTables& t, std::string_view flag, const Storage& C00006, const Storage& C00015,
            Storage& C00029, float dzz, float dnz, Chars err) {
  level("S00014", "TPD_L", t, flag, {C00006, 6}, {C00015, 15}, C00029, 29, dzz, dnz, err);
}

void S00015(const FormulaTables& t, std::string_view flag, const Storage& C00029, Storage& C00030, float dzz,
            float dnz, Chars err) {
  hat("S00015", "TPD_HAT", t, flag, {C00029, 29}, C00030, 30, dzz, dnz, err);
}

// TPI_L = Q(C00005, C00014).
void S00016(const FormulaTables& t, std::string_view flag, const Storage& C00005, const Storage& C00014,
            Storage& C00031, float dzz, float dnz, Chars err) {
  level("S00016", "TPI_L", t, flag, {C00005, 5}, {C00014, 14}, C00031, 31, dzz, dnz, err);
}

void S00017(const FormulaTables& t, std::string_view flag, const Storage& C00031, Storage& C00032, float dzz,
            float dnz, Chars err) {
  hat("S00017", "TPI_HAT", t, flag, {C00031, 31}, C00032, 32, dzz, dnz, err);
}

// TGD_L = Q(C00008, C00017).
void S00018(const FormulaTables& t, std::string_view flag, const Storage& C00008, const Storage& C00017,
            Storage& C00033, float dzz, float dnz, Chars err) {
  level("S00018", "TGD_L", t, flag, {C00008, 8}, {C00017, 17}, C00033, 33, dzz, dnz, err);
}

void S00019(const FormulaTables& t, std::string_view flag, const Storage& C00033, Storage& C00034, float dzz,
            float dnz, Chars err) {
  hat("S00019", "TGD_HAT", t, flag, {C00033, 33}, C00034, 34, dzz, dnz, err);
}

// TGI_L = Q(C00007, C00016).
void S00020(const FormulaTables& t, std::string_view flag, const Storage& C00007, const Storage& C00016,
            Storage& C00035, float dzz, float dnz, Chars err) {
  level("S00020", "TGI_L", t, flag, {C00007, 7}, {C00016, 16}, C00035, 35, dzz, dnz, err);
}

void S00021(const FormulaTables& t, std::string_view flag, const Storage& C00035, Storage& C00036, float dzz,
            float dnz, Chars err) {
  hat("S00021", "TGI_HAT", t, flag, {C00035, 35}, C00036, 36, dzz, dnz, err);
}

// TFD_L = Q(C00004, C00013).
void S00022(const FormulaTables& t, std::string_view flag, const Storage& C00004, const Storage& C00013,
            Storage& C00037, float dzz, float dnz, Chars err) {
  level("S00022", "TFD_L", t, flag, {C00004, 4}, {C00013, 13}, C00037, 37, dzz, dnz, err);
}

void S00023(const FormulaTables& t, std::string_view flag, const Storage& C00037, Storage& C00038, float dzz,
            float dnz, Chars err) {
  hat("S00023", "TFD_HAT", t, flag, {C00037, 37}, C00038, 38, dzz, dnz, err);
}

// TFI_L = Q(C00003, C00012).
void S00024(const FormulaTables& t, std::string_view flag, const Storage& C00003, const Storage& C00012,
            Storage& C00039, float dzz, float dnz, Chars err) {
  level("S00024", "TFI_L", t, flag, {C00003, 3}, {C00012, 12}, C00039, 39, dzz, dnz, err);
}

void S00025(const FormulaTables& t, std::string_view flag, const Storage& C00039, Storage& C00040, float dzz,
            float dnz, Chars err) {
  hat("S00025", "TFI_HAT", t, flag, {C00039, 39}, C00040, 40, dzz, dnz, err);
}

// TXS_L = Q(C00009, C00019).
void S00026(const FormulaTables& t, std::string_view flag, const Storage& C00009, const Storage& C00019,
            Storage& C00041, float dzz, float dnz, Chars err) {
  level("S00026", "TXS_L", t, flag, {C00009, 9}, {C00019, 19}, C00041, 41, dzz, dnz, err);
}

void S00027(const FormulaTables& t, std::string_view flag, const Storage& C00041, Storage& C00042, float dzz,
            float dnz, Chars err) {
  hat("S00027", "TXS_HAT", t, flag, {C00041, 41}, C00042, 42, dzz, dnz, err);
}

// TMS_L = Q(C00018, C00020). Its target C00043 is read again by S00029, S00030 and S00032.
void S00028(const FormulaTables& t, std::string_view flag, const Storage& C00018, const Storage& C00020,
            Storage& C00043, float dzz, float dnz, Chars err) {
  level("S00028", "TMS_L", t, flag, {C00018, 18}, {C00020, 20}, C00043, 43, dzz, dnz, err);
}

// TMS_HAT = 100*(1 - TMS_L)/TMS_L, element by element.
void S00029(const FormulaTables& t, std::string_view flag, const Storage& C00043, Storage& C00044, float dzz,
            float dnz, Chars err) {
  hat("S00029", "TMS_HAT", t, flag, {C00043, 43}, C00044, 44, dzz, dnz, err);
}

}  // namespace kel
