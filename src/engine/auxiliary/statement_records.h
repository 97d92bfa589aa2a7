// The records of the Auxiliary Statement file and of the extra statement
// file: the head sections and every statement record group.
//
// Each record is one unformatted sequential record. Every record but a
// section header begins with 4 blanks. The writers and readers below move
// one record each and return the platform status: 0, rt::kEndOfFile, a
// failure, or kRecordFieldOutOfRange when a count field read lies outside
// what the layout allows (arguments 0 to 7, a long-name length 0 to 70, a
// chain of at most 60 subset maps); nothing is then stored past the room.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "platform/fixed_text.h"

namespace kel {

inline constexpr i4 kMaxArguments = 7;
inline constexpr i4 kLongNameLength = 70;
inline constexpr i4 kMaxChain = 60;  // MXMPSK
inline constexpr i4 kAuxiliaryVersion = 51;
inline constexpr i4 kRecordFieldOutOfRange = 6001;

// Head sections.
struct BenfSection {
  std::array<i4, 14> rec1{};
  std::array<i4, 5> rec2{};
  std::array<i4, 3> rec3{};
};
struct BpnfSection {
  std::array<bool, 17> rec1{};
  std::array<i4, 15> rec2{};
  std::array<i4, 5> rec3{};
  Text<512> info;
  Text<40> stamp;
};

// A section header record: the 4-character header alone.
i4 write_section_header(i4 unit, std::string_view header);
// A record of 4 blanks and integers (or logicals as 1 and 0).
i4 write_int_record(i4 unit, std::span<const i4> values);
i4 write_logical_record(i4 unit, std::span<const bool> values);
i4 read_int_record(i4 unit, std::span<i4> values);
i4 read_logical_record(i4 unit, std::span<bool> values);
// A record of 4 blanks and one text (read at the length of text).
i4 write_text_record(i4 unit, std::string_view text);
i4 read_text_record(i4 unit, Chars text);

// Kind record: "st", "ss", "tr", "3t", "dn" alone; "rd", "wr", "ds", "wm"
// with the statement's number in the statement table.
struct KindRecord {
  Text<2> kind;
  i4 number = 0;
};
bool kind_is_numbered(std::string_view kind);
i4 write_kind_record(i4 unit, const KindRecord& r);
i4 read_kind_record(i4 unit, KindRecord& r);

// Set record (18 fields).
struct SetRecord {
  i4 number = 0;
  Text<12> name;
  i4 maxsize = 0;
  Text<1> type = "n";
  Text<1> SZST = "f";
  Text<1> ELST = "f";
  i4 LFNO = 0;
  Text<4> header;
  i4 first = 0;  // first index, or first operand of a constructed set
  i4 last = 0;   // last index, or second operand
  i4 SZCN = 0;
  i4 ISCN = 0;
  i4 IECN = 0;
  Text<6> ISTEM;
  Text<1> construction;
  i4 operand1 = 0;
  i4 operand2 = 0;
  bool SETCND = false;
};
// Fields 15 to 18 as they follow from fields 9, 10, 12 and 13.
void derive_set_construction(SetRecord& r);
i4 write_set_record(i4 unit, const SetRecord& r);
i4 read_set_record(i4 unit, SetRecord& r);

// Subset opening record of the extra statement file.
struct SubsetOpening {
  i4 SSNO = 0;
  Text<1> small_type = "n";
  i4 LITSN = 0;
  Text<1> construction;
};
i4 write_subset_opening(i4 unit, const SubsetOpening& r);
i4 read_subset_opening(i4 unit, SubsetOpening& r);

// Ordinary subset record (small set of type "n").
struct SubsetRecord {
  i4 SSNO = 0;
  i4 small = 0;
  i4 big = 0;
  Text<1> SSTP = "e";
  i4 lfno = 0;
  Text<4> header;
  Text<12> small_name;
  Text<12> big_name;
};
i4 write_subset_record(i4 unit, const SubsetRecord& r);
i4 read_subset_record(i4 unit, SubsetRecord& r);

// Intertemporal subset record (small set of type "i").
struct IntertemporalSubsetRecord {
  i4 SSNO = 0;
  i4 small = 0;
  i4 big = 0;
  Text<1> letter;
  Text<12> small_name;
  Text<12> big_name;
};
i4 write_intertemporal_subset_record(i4 unit, const IntertemporalSubsetRecord& r);
i4 read_intertemporal_subset_record(i4 unit, IntertemporalSubsetRecord& r);

// Complement subset record: the big set, the other operand and the chain.
struct ComplementSubsetRecord {
  i4 big = 0;
  i4 other = 0;
  std::vector<i4> chain;
  Text<12> small_name;
  Text<12> big_name;
};
i4 write_complement_subset_record(i4 unit, const ComplementSubsetRecord& r);
i4 read_complement_subset_record(i4 unit, ComplementSubsetRecord& r);

// Mapping record of a "wm" group.
struct MappingRecord {
  Text<1> letter;
  i4 value = 0;
  Text<12> name;
  i4 domain = 0;
  i4 range = 0;
  i4 extra = 0;
};
i4 write_mapping_record(i4 unit, const MappingRecord& r);
i4 read_mapping_record(i4 unit, MappingRecord& r);

// Description record of a read, write or display (22 fields).
struct DescriptionRecord {
  Text<1> ACTP = "s";
  i4 CSNO = 0;
  i4 N = 0;
  std::array<i4, kMaxArguments> sets{};
  i4 lfno = 0;
  i4 NWFLNO = 0;
  Text<1> form = "h";
  Text<4> header;
  Text<4> upheader;
  i4 lnlen = 0;
  Text<1> CSTP = "r";
  bool notmem = false;
  i4 CSPOS = 0;
  Text<12> name;
  bool upmode = false;
  Text<1> pass = "n";
  Text<3> order = "???";
  Text<1> separator;
  i4 READNO = 0;
  Text<1> upletter = "n";
  i4 uppos = 0;
  Text<80> text;
};
i4 write_description_record(i4 unit, const DescriptionRecord& r);
// Reads fields 1 to `fields` (20 or 22).
i4 read_description_record(i4 unit, DescriptionRecord& r, int fields = 22);

// Long-name record of a write: the long name at the length of field 10.
i4 write_long_name_record(i4 unit, std::string_view lname);
// Reads lnlen characters (0 to 70) into lname, blank after them; the text
// " % Blank long name %" becomes blanks.
i4 read_long_name_record(i4 unit, i4 lnlen, Chars lname);

// Part records: form c (element numbers) and form S (with sets and chains).
struct PartRecord {
  std::array<i4, kMaxArguments> IEINT{};
  std::array<i4, kMaxArguments> sets{};
  std::array<i4, kMaxArguments> NSSMAP{};
  std::vector<i4> chain;
  bool nothing_stored = false;
};
i4 write_part_record(i4 unit, std::string_view actp, i4 n, const PartRecord& r);
i4 read_part_record(i4 unit, std::string_view actp, i4 n, PartRecord& r);

// Transfer record.
struct TransferRecord {
  Text<4> header;
  i4 from = 0;
  i4 to = 0;
};
i4 write_transfer_record(i4 unit, const TransferRecord& r);
i4 read_transfer_record(i4 unit, TransferRecord& r);

// Reports a statement-record read that did not succeed (status not 0) and
// writes the trace with name: an end of file (KLEOFE), a count field out of
// range (a damaged Auxiliary file, or on another unit the internal error
// "E-Unexpected count field") or a read error (KLRERR, then "E--READ ERROR").
void report_record_read(i4 status, i4 unit, std::string_view name, Chars err);

}  // namespace kel
