// The model's 32 formula routines, S00001 to S00032, in model order, and the
// report of the zero divisions one of them made.
//
// Every routine checks for a pending arithmetic problem, returns at once when
// its statement flag is "n", fills its target (the last storage it takes but
// where the target is read as well) element by element in storage order, and
// checks again for a problem its own arithmetic raised. The dividing ones take
// the defaults stored for 0/0 and for nonzero/0 and report how often each was
// used when ECHO1 is on.
#pragma once

#include <span>
#include <string_view>

#include "model/coefficient_store.h"
#include "platform/fixed_text.h"

namespace kel {

// The set and subset tables every formula routine takes first, in their order.
struct FormulaTables {
  i4 MMNSS = 0;
  std::span<const i4> SSIOS;
  bool ECHO1 = false;
  i4 MMNST = 0;
  std::span<const i4> SSZ;
  std::span<const i4> STIST;
  std::span<const i4> ELAD;
  CharArrayRef STELST;
  CharArrayRef STNM;
  i4 MMEL = 0;
  CharArrayRef STEL;
  std::span<const i4> SSMPST;  // MMNSS + 1 entries
};

using Storage = CoefficientStorage;

// Reports the counts of 0/0 and nonzero/0 divisions with the defaults used.
void QBEDZ(i4 nzz, float dzz, i4 nnz, float dnz, Chars err);

// VFA, VOA, VDM and VOM, part by part.
void S00001(const FormulaTables& t, std::string_view flag, const Storage& C00002, Storage& C00021, Chars err);
void S00002(const FormulaTables& t, std::string_view flag, const Storage& C00003, const Storage& C00004,
            Storage& C00021, Chars err);
void S00003(const FormulaTables& t, std::string_view flag, const Storage& C00001, Storage& C00022, Chars err);
void S00004(const FormulaTables& t, std::string_view flag, const Storage& C00021, Storage& C00022, Chars err);
void S00005(const FormulaTables& t, std::string_view flag, const Storage& C00013, const Storage& C00015,
            const Storage& C00017, Storage& C00023, Chars err);
void S00006(const FormulaTables& t, std::string_view flag, const Storage& C00011, Storage& C00024, Chars err);
void S00007(const FormulaTables& t, std::string_view flag, const Storage& C00009, const Storage& C00010,
            const Storage& C00023, Storage& C00024, Chars err);
void S00008(const FormulaTables& t, std::string_view flag, const Storage& C00009, const Storage& C00023,
            Storage& C00024, Chars err);
void S00009(const FormulaTables& t, std::string_view flag, const Storage& C00022, Storage& C00024, Chars err);

// Levels (quotients) and their _HAT forms 100*(1-X)/X.
void S00010(const FormulaTables& t, std::string_view flag, const Storage& C00022, const Storage& C00024,
            Storage& C00025, float dzz, float dnz, Chars err);
void S00011(const FormulaTables& t, std::string_view flag, const Storage& C00025, Storage& C00026, float dzz,
            float dnz, Chars err);
void S00012(const FormulaTables& t, std::string_view flag, const Storage& C00011, const Storage& C00021,
            Storage& C00027, float dzz, float dnz, Chars err);
void S00013(const FormulaTables& t, std::string_view flag, const Storage& C00027, Storage& C00028, float dzz,
            float dnz, Chars err);
void S00014(const FormulaTables& t, std::string_view flag, const Storage& C00006, const Storage& C00015,
            Storage& C00029, float dzz, float dnz, Chars err);
void S00015(const FormulaTables& t, std::string_view flag, const Storage& C00029, Storage& C00030, float dzz,
            float dnz, Chars err);
void S00016(const FormulaTables& t, std::string_view flag, const Storage& C00005, const Storage& C00014,
            Storage& C00031, float dzz, float dnz, Chars err);
void S00017(const FormulaTables& t, std::string_view flag, const Storage& C00031, Storage& C00032, float dzz,
            float dnz, Chars err);
void S00018(const FormulaTables& t, std::string_view flag, const Storage& C00008, const Storage& C00017,
            Storage& C00033, float dzz, float dnz, Chars err);
void S00019(const FormulaTables& t, std::string_view flag, const Storage& C00033, Storage& C00034, float dzz,
            float dnz, Chars err);
void S00020(const FormulaTables& t, std::string_view flag, const Storage& C00007, const Storage& C00016,
            Storage& C00035, float dzz, float dnz, Chars err);
void S00021(const FormulaTables& t, std::string_view flag, const Storage& C00035, Storage& C00036, float dzz,
            float dnz, Chars err);
void S00022(const FormulaTables& t, std::string_view flag, const Storage& C00004, const Storage& C00013,
            Storage& C00037, float dzz, float dnz, Chars err);
void S00023(const FormulaTables& t, std::string_view flag, const Storage& C00037, Storage& C00038, float dzz,
            float dnz, Chars err);
void S00024(const FormulaTables& t, std::string_view flag, const Storage& C00003, const Storage& C00012,
            Storage& C00039, float dzz, float dnz, Chars err);
void S00025(const FormulaTables& t, std::string_view flag, const Storage& C00039, Storage& C00040, float dzz,
            float dnz, Chars err);
void S00026(const FormulaTables& t, std::string_view flag, const Storage& C00009, const Storage& C00019,
            Storage& C00041, float dzz, float dnz, Chars err);
void S00027(const FormulaTables& t, std::string_view flag, const Storage& C00041, Storage& C00042, float dzz,
            float dnz, Chars err);
void S00028(const FormulaTables& t, std::string_view flag, const Storage& C00018, const Storage& C00020,
            Storage& C00043, float dzz, float dnz, Chars err);
void S00029(const FormulaTables& t, std::string_view flag, const Storage& C00043, Storage& C00044, float dzz,
            float dnz, Chars err);

// TMSCU_L, a sum of TMS_L over the map of subset 12, and TMS1_HAT.
void S00030(const FormulaTables& t, std::string_view flag, const Storage& C00043, Storage& C00045, Chars err);
void S00031(const FormulaTables& t, std::string_view flag, Storage& C00046, Chars err);
void S00032(const FormulaTables& t, std::string_view flag, const Storage& C00043, const Storage& C00045,
            Storage& C00046, float dzz, float dnz, Chars err);

}  // namespace kel
