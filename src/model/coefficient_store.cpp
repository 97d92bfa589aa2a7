#include "model/coefficient_store.h"

#include <algorithm>
#include <limits>

#include "engine/auxiliary/auxiliary_damage.h"
#include "engine/tables/module_allocation.h"
#include "platform/memory.h"
#include "platform/status.h"
#include "run/blocks/qgincf.h"
#include "services/array_utils.h"
#include "services/error_trace.h"

namespace kel {

KeldrovanC1Module keldrovan_c1;

namespace {

// The sets of each storage's indices, by storage number.
constexpr std::array<StorageSets, kNumStorages> kStorageSets{{
    {2, {3, 1, 0}}, {3, {3, 6, 1}}, {3, {2, 6, 1}}, {3, {2, 6, 1}}, {2, {2, 1, 0}},  // 1-5
    {2, {2, 1, 0}}, {2, {2, 1, 0}}, {2, {2, 1, 0}}, {3, {2, 1, 1}}, {2, {9, 1, 0}},  // 6-10
    {3, {3, 6, 1}}, {3, {2, 6, 1}}, {3, {2, 6, 1}}, {2, {2, 1, 0}}, {2, {2, 1, 0}},  // 11-15
    {2, {2, 1, 0}}, {2, {2, 1, 0}}, {3, {2, 1, 1}}, {3, {2, 1, 1}}, {3, {2, 1, 1}},  // 16-20
    {3, {7, 6, 1}}, {2, {8, 1, 0}}, {2, {2, 1, 0}}, {2, {8, 1, 0}}, {2, {8, 1, 0}},  // 21-25
    {2, {8, 1, 0}}, {3, {3, 6, 1}}, {3, {3, 6, 1}}, {2, {2, 1, 0}}, {2, {2, 1, 0}},  // 26-30
    {2, {2, 1, 0}}, {2, {2, 1, 0}}, {2, {2, 1, 0}}, {2, {2, 1, 0}}, {2, {2, 1, 0}},  // 31-35
    {2, {2, 1, 0}}, {3, {2, 6, 1}}, {3, {2, 6, 1}}, {3, {2, 6, 1}}, {3, {2, 6, 1}},  // 36-40
    {3, {2, 1, 1}}, {3, {2, 1, 1}}, {3, {2, 1, 1}}, {3, {2, 1, 1}}, {2, {2, 1, 0}},  // 41-45
    {3, {2, 1, 1}},                                                                  // 46
}};

using StorageMember = CoefficientStorage KeldrovanC1Module::*;
constexpr std::array<StorageMember, kNumStorages> kMembers{
    &KeldrovanC1Module::C00001, &KeldrovanC1Module::C00002, &KeldrovanC1Module::C00003,
    &KeldrovanC1Module::C00004, &KeldrovanC1Module::C00005, &KeldrovanC1Module::C00006,
    &KeldrovanC1Module::C00007, &KeldrovanC1Module::C00008, &KeldrovanC1Module::C00009,
    &KeldrovanC1Module::C00010, &KeldrovanC1Module::C00011, &KeldrovanC1Module::C00012,
    &KeldrovanC1Module::C00013, &KeldrovanC1Module::C00014, &KeldrovanC1Module::C00015,
    &KeldrovanC1Module::C00016, &KeldrovanC1Module::C00017, &KeldrovanC1Module::C00018,
    &KeldrovanC1Module::C00019, &KeldrovanC1Module::C00020, &KeldrovanC1Module::C00021,
    &KeldrovanC1Module::C00022, &KeldrovanC1Module::C00023, &KeldrovanC1Module::C00024,
    &KeldrovanC1Module::C00025, &KeldrovanC1Module::C00026, &KeldrovanC1Module::C00027,
    &KeldrovanC1Module::C00028, &KeldrovanC1Module::C00029, &KeldrovanC1Module::C00030,
    &KeldrovanC1Module::C00031, &KeldrovanC1Module::C00032, &KeldrovanC1Module::C00033,
    &KeldrovanC1Module::C00034, &KeldrovanC1Module::C00035, &KeldrovanC1Module::C00036,
    &KeldrovanC1Module::C00037, &KeldrovanC1Module::C00038, &KeldrovanC1Module::C00039,
    &KeldrovanC1Module::C00040, &KeldrovanC1Module::C00041, &KeldrovanC1Module::C00042,
    &KeldrovanC1Module::C00043, &KeldrovanC1Module::C00044, &KeldrovanC1Module::C00045,
    &KeldrovanC1Module::C00046,
};

// The set tables as far as both the declared length and the array reach.
std::span<const i4> set_table(i4 mmnst, std::span<const i4> ssz) {
  return ssz.first(std::min(ssz.size(), static_cast<std::size_t>(std::max(mmnst, 0))));
}

// Size of set s, or -1 when the table does not reach it.
i4 set_size(std::span<const i4> ssz, i4 s) {
  return s >= 1 && static_cast<std::size_t>(s) <= ssz.size() ? ssz[static_cast<std::size_t>(s) - 1] : -1;
}

// Storage csno is allocated with exactly the sizes of its sets in SSZ.
bool allocated_as_sets_say(const CoefficientStorage& c, i4 csno, std::span<const i4> ssz) {
  const StorageSets& sets = storage_sets(csno);
  bool same = c.allocated;
  for (i4 k = 0; k < sets.rank && same; ++k) {
    const i4 s = sets.set[static_cast<std::size_t>(k)];
    same = static_cast<std::size_t>(s) <= ssz.size() &&
           ssz[static_cast<std::size_t>(s) - 1] == c.extent[static_cast<std::size_t>(k)];
  }
  return same;
}

// The unknown number of a copy: a failure of the caller, traced without the notice.
void unknown_storage(std::string_view name, Chars err) {
  err = "E-Unexpected CSNO";
  PERETM(name, err);
}

// Checks before a copy between storage csno and a memory of capacity room.
// The storage must be allocated with exactly the sizes in SSZ, and the
// memory must hold all its values; nothing is copied otherwise.
CoefficientStorage* copy_checks(std::string_view name, std::span<const i4> ssz, i4 csno, i4 drcmem,
                                std::size_t span_size, Chars err) {
  CoefficientStorage* c = keldrovan_c1.storage(csno);
  if (c == nullptr) {
    unknown_storage(name, err);
    return nullptr;
  }
  // A statement whose records name a coefficient other than the one it is
  // made for meets these checks: its records' fault.
  if (!allocated_as_sets_say(*c, csno, ssz)) {
    fault_in_statement(name, "E-Unexpected SSZ", err);
    return nullptr;
  }
  const std::int64_t room = std::min<std::int64_t>(drcmem, static_cast<std::int64_t>(span_size));
  room_in_statement(static_cast<i4>(c->count()), static_cast<i4>(std::max<std::int64_t>(room, 0)), "DRCMEM", name,
                    err);
  return err.is_error() ? nullptr : c;
}

}  // namespace

std::int64_t CoefficientStorage::count() const {
  std::int64_t n = 1;
  for (i4 e : extent) n = rt::size_product(n, std::max(e, 0));
  return n;
}

void CoefficientStorage::reset() {
  rt::release(values);
  extent = {0, 0, 0};
  allocated = false;
}

const StorageSets& storage_sets(i4 csno) { return kStorageSets[static_cast<std::size_t>(csno) - 1]; }

CoefficientStorage* KeldrovanC1Module::storage(i4 csno) {
  if (csno < 1 || csno > kNumStorages) return nullptr;
  return &(this->*kMembers[static_cast<std::size_t>(csno) - 1]);
}

void KeldrovanC1Module::reset() {
  for (StorageMember m : kMembers) (this->*m).reset();
}

i4 SSCSZ(i4 CSNO, Chars /*err*/) {
  const CoefficientStorage* c = keldrovan_c1.storage(CSNO);
  return c == nullptr ? 0 : static_cast<i4>(c->count());
}

void SSCTRI(i4 MMNST, std::span<const i4> SSZ, i4 CSNO, i4 DRCMEM, std::span<float> RCMEM, i4 /*DICMEM*/,
            std::span<i4> /*ICMEM*/, Chars err) {
  CoefficientStorage* c = copy_checks("SSCTRI", set_table(MMNST, SSZ), CSNO, DRCMEM, RCMEM.size(), err);
  if (c == nullptr) return;
  KLEQR7(c->extent[0], c->extent[1], c->extent[2], 1, 1, 1, 1, c->values, RCMEM, err);
  if (err.is_error()) PERET("SSCTRI");
}

void SSRITC(i4 MMNST, std::span<const i4> SSZ, i4 CSNO, i4 DRCMEM, std::span<const float> RCMEM, i4 /*DICMEM*/,
            std::span<const i4> /*ICMEM*/, Chars err) {
  CoefficientStorage* c = copy_checks("SSRITC", set_table(MMNST, SSZ), CSNO, DRCMEM, RCMEM.size(), err);
  if (c == nullptr) return;
  KLEQR7(c->extent[0], c->extent[1], c->extent[2], 1, 1, 1, 1, RCMEM, c->values, err);
  if (err.is_error()) PERET("SSRITC");
}

std::span<float> storage_in_place(i4 MMNST, std::span<const i4> SSZ, i4 csno) {
  CoefficientStorage* c = keldrovan_c1.storage(csno);
  if (c == nullptr || !allocated_as_sets_say(*c, csno, set_table(MMNST, SSZ))) return {};
  return std::span<float>(c->values).first(std::min(c->values.size(), static_cast<std::size_t>(c->count())));
}

void SSAL1C(i4 CSNO, i4 MMNST, std::span<const i4> SSZ, Chars err) {
  CoefficientStorage* c = keldrovan_c1.storage(CSNO);
  if (c == nullptr) return;
  const std::span<const i4> ssz = set_table(MMNST, SSZ);
  const StorageSets& sets = storage_sets(CSNO);
  std::array<i4, 3> extent{1, 1, 1};
  i4 highest = 0;
  for (i4 k = 0; k < sets.rank; ++k) {
    const i4 s = sets.set[static_cast<std::size_t>(k)];
    highest = std::max(highest, s);
    extent[static_cast<std::size_t>(k)] = set_size(ssz, s);
  }
  INCPAR(highest, static_cast<i4>(ssz.size()), "MMNST", err);
  if (err.is_error()) {
    PERET("SSAL1C");
    return;
  }
  // The count in 64 bits: a storage of 2^31 values or more cannot be sized
  // by the library's 4-byte counts and is refused before allocating.
  std::int64_t n = 1;
  for (i4 e : extent) n = rt::size_product(n, std::max(e, 0));
  if (n > std::numeric_limits<i4>::max()) {
    KLAERR(rt::kNoMemory, err);
    PERETM("SSAL1C", err);
    return;
  }
  const float fill = QGINCF.fill ? QGINCF.value : 0.0f;
  using Request = ArrayRequest<float, rt::LastingBlockAllocator<float>>;
  if (!allocate_arrays("SSAL1C", c->allocated, err, Request{c->values, static_cast<std::size_t>(n), fill})) return;
  c->extent = extent;
}

}  // namespace kel
