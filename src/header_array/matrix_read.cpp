/*
 * Reads integer and real matrices from Header Array data records into the caller's arrays. GETISC
 * and GETIVN find the array with find_integer_matrix, which does the header search and reads the
 * description record. They check that the array fits the caller's storage, printing a long room
 * message if it does not, and then call an XR2 reader. Each XR2 reader checks its arguments and
 * builds a VectorTarget or MatrixTarget, which maps a 1-based column to an offset in the caller's
 * span. It then hands that target to read_blocks, which reads one record per block until the
 * to-come count is at most 1. nrows and ncols come from the first data record, and every later
 * record must agree with them.
 */
#include "header_array/matrix_read.h"

#include <array>

#include "header_array/description_record.h"
#include "header_array/ha_support.h"
#include "header_array/header_search.h"

namespace kel {

using namespace ha;

namespace {

// These overloads choose the integer or the real record getter for read_blocks by element type.
bool get_values(rt::RecordReader& rec, std::span<i4> v) { return rec.get_ints(v); }
bool get_values(rt::RecordReader& rec, std::span<float> v) { return rec.get_reals(v); }

// Where the values of a matrix go: a vector from start, or a block of a
// column-major dim1 x dim2 array from (row1, col1).
struct VectorTarget {
  // nvec is the usable length that read_vector takes from room(nvec, vec.size()), and start is the
  // 1-based position of the first value.
  i4 nvec;
  i4 start;
  // "E 3 310" once the sizes are known.
  void check_room(i4 nrows, i4 ncols, Chars err) const {
    // The last position used is start + nrows*ncols - 1, summed in i8. For example, start 5 with a
    // 3 x 4 matrix ends at 16, so nvec must be at least 16.
    check_le(i8{start} + i8{nrows} * ncols - 1, nvec, "E 3 310", err);
  }
  std::size_t column(i4 j, i4 nrows) const {
    // This is the 0-based offset of column j when the columns lie one after another. For start 5
    // and nrows 3, column 2 begins at 4 + 3 = 7.
    return static_cast<std::size_t>(start - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nrows);
  }
};

// The file's matrix lands in the caller's column-major dim1 x dim2 array with its element (1, 1)
// at (row1, col1).
struct MatrixTarget {
  i4 dim1;
  i4 dim2;
  i4 row1;
  i4 col1;
  void check_room(i4 nrows, i4 ncols, Chars err) const {
    // Columns are checked only if the rows passed, so err carries the first dimension that does
    // not fit.
    check_le(i8{row1} + nrows - 1, dim1, "E 3 310", err);
    if (!err.is_error()) check_le(i8{col1} + ncols - 1, dim2, "E 3 320", err);
  }
  std::size_t column(i4 j, i4 /*nrows*/) const {
    // The column stride is the caller's dim1, not nrows. For example, dim1 10, row1 2 and col1 3
    // put column 1 at offset 1 + 2*10 = 21.
    return static_cast<std::size_t>(row1 - 1) + static_cast<std::size_t>(col1 + j - 2) * static_cast<std::size_t>(dim1);
  }
};

// Reads the data records of one 2I or 2R array. Every field of a record is
// checked before any of its values is stored, and the checks keep every
// value within the target.
template <class T, class Target>
void read_blocks(std::string_view name, i4 unit, std::span<T> data, const Target& target, i4& nrows, i4& ncols,
                 std::string_view lead, Chars leadrd, Chars err) {
  // The first record fixes the sizes. previous keeps each record's to-come count, so that the next
  // record must count down by exactly one.
  bool first = true;
  i4 previous = 0;
  i8 values_read = 0;
  i4 to_come = 0;
  do {
    rt::RecordReader rec(unit);
    i4 status = rec.status();
    std::array<i4, 7> f{};  // to come, rows, columns, first row, last row, first column, last column
    // A record that ends before the lead text and all seven integers counts as too short.
    if (status == 0 && !(rec.get_text(leadrd) && rec.get_ints(f))) status = rt::kRecordTooShort;
    if (status != 0) return fail_read(name, unit, status, err);
    to_come = f[0];
    const i4 rows = f[1], cols = f[2], r1 = f[3], r2 = f[4], c1 = f[5], c2 = f[6];
    // Each check runs only if all earlier ones passed, so err names the first failure. The checks
    // require 1 <= r1 <= r2 <= rows, and the same for columns. r1 <= r2 is enforced only when rows
    // > 0, so the record of an empty matrix may carry r1 1 and r2 0.
    check_eqc(leadrd, lead, "E 2 205", err);
    if (!err.is_error() && !first) check_eq(to_come, i8{previous} - 1, "E 2 210", err);
    if (!err.is_error()) check_le(1, r1, "E 2 220", err);
    if (!err.is_error()) check_le(1, c1, "E 2 230", err);
    if (!err.is_error() && rows > 0) check_le(r1, r2, "E 2 240", err);
    if (!err.is_error() && cols > 0) check_le(c1, c2, "E 2 250", err);
    if (!err.is_error()) check_le(r2, rows, "E 2 260", err);
    if (!err.is_error()) check_le(c2, cols, "E 2 270", err);
    // The first record sets the sizes and checks that the whole matrix fits the target before any
    // value is stored.
    if (!err.is_error() && first) {
      nrows = rows;
      ncols = cols;
      target.check_room(nrows, ncols, err);
    }
    // On the first record these compare the sizes with themselves; on later records they reject
    // any record with different sizes.
    if (!err.is_error()) check_eq(rows, nrows, "E 3 330", err);
    if (!err.is_error()) check_eq(cols, ncols, "E 3 340", err);
    if (traced_m(name, err)) return;

    // Empty blocks are counted as well, so values_read sums exactly the cells that the records
    // claim.
    const i8 block = (i8{r2} - r1 + 1) * (i8{c2} - c1 + 1);
    if (r2 >= r1 && c2 >= c1) {
      // The check that the rest of the record holds the whole block comes before any value is
      // taken, so a short record fails without partly filling the target.
      if (rec.remaining() / sizeof(T) < static_cast<std::size_t>(block)) return fail_read(name, unit, rt::kRecordTooShort, err);
      const auto n = static_cast<std::size_t>(r2 - r1 + 1);
      const auto cols = static_cast<std::size_t>(c2 - c1 + 1);
      const std::size_t at = target.column(c1, nrows);
      // One read fills the block when it spans whole columns that lie together in the target. That
      // holds for a vector, and for a matrix when the block has one column or dim1 equals nrows.
      // Otherwise rows r1..r2 of each column are read separately.
      if (n == static_cast<std::size_t>(nrows) && target.column(c2, nrows) == at + (cols - 1) * n) {
        get_values(rec, data.subspan(at, n * cols));  // whole columns lying together
      } else {
        // Row r1 of column j lies r1 - 1 places after the start of that column.
        for (i4 j = c1; j <= c2; ++j) get_values(rec, data.subspan(target.column(j, nrows) + static_cast<std::size_t>(r1 - 1), n));
      }
    }
    values_read += block;
    previous = to_come;
    first = false;
  } while (to_come > 1);
  // The blocks must add up to the whole matrix. For example, a 4 x 3 matrix in records of two
  // columns and one column gives 8 + 4 = 12.
  check_eq(values_read, i8{nrows} * ncols, "E 4 360", err);
  traced_m(name, err);
}

template <class T>
void read_vector(std::string_view name, i4 unit, i4 nvec, std::span<T> vec, i4 start, i4& nrows, i4& ncols,
                 std::string_view lead, Chars leadrd, Chars err) {
  // start must lie within the length that room derives from nvec and the span's size.
  const i4 have = room(nvec, vec.size());
  check_le(1, start, "E 1 110", err);
  if (!err.is_error()) check_le(start, have, "E 1 120", err);
  // leadrd receives each record's lead text for comparison with lead, so both must have the same
  // length.
  if (!err.is_error()) check_eq(static_cast<i8>(lead.size()), static_cast<i8>(leadrd.size()), "E 1 150", err);
  if (traced_m(name, err)) return;
  read_blocks(name, unit, vec, VectorTarget{have, start}, nrows, ncols, lead, leadrd, err);
}

template <class T>
void read_matrix(std::string_view name, i4 unit, i4 dim1, i4 dim2, std::span<T> mat, i4 row1, i4 col1, i4& nrows,
                 i4& ncols, std::string_view lead, Chars leadrd, Chars err) {
  // The span must hold a dim1 x dim2 array before any offset into it is computed.
  if (!matrix_fits(dim1, dim2, mat.size())) return fail_array_size(name, err);
  check_le(1, row1, "E 1 110", err);
  if (!err.is_error()) check_le(1, col1, "E 1 120", err);
  // Only the starting cell is checked here. Whether the rest of the file's matrix fits is checked
  // by read_blocks once the first record gives the sizes.
  if (!err.is_error()) check_le(row1, dim1, "E 1 130", err);
  if (!err.is_error()) check_le(col1, dim2, "E 1 140", err);
  if (!err.is_error()) check_eq(static_cast<i8>(lead.size()), static_cast<i8>(leadrd.size()), "E 1 150", err);
  if (traced_m(name, err)) return;
  read_blocks(name, unit, mat, MatrixTarget{dim1, dim2, row1, col1}, nrows, ncols, lead, leadrd, err);
}

// How GETISC and GETIVN reach their array: header, search, description
// record, data type "2I", storage "FULL". Gives the file's rows and columns.
bool find_integer_matrix(std::string_view name, i4 unit, std::string_view header, i4& rows, i4& cols, Chars lname,
                         Chars err) {
  Description d;
  // A false return from find_and_describe ends the search here with no further message.
  if (!find_and_describe(name, unit, header, d, lname, err)) return false;
  if (!(d.dtype == "2I")) {
    fail_data_type(name, header, "integer", d.dtype, err);
    return false;
  }
  if (!(d.stmeth == "FULL")) {
    fail(name, "E-UNEXPECTED STORAGE METHOD", err);
    return false;
  }
  rows = d.dims[0];
  cols = d.dims[1];
  return true;
}

// These message pieces are shared by the room reports of GETISC and GETIVN.
constexpr std::string_view kUnableMatrix = "\\n  ** Unable to read matrix with header '%s'.";
constexpr std::string_view kRemedy = " This can only be remedied by increasing the size of the";

// The opening and closing of the insufficient-memory report are shared; only the middle part
// differs between a matrix target and a vector target.
void room_message_opening(std::string_view header, i4 rows, i4 cols, Chars err) {
  say1(kUnableMatrix, header, 0, err);
  say1("\\n Insufficient memory has been allocated to read this\\n%s", "  integer matrix, because", 0, err);
  say2("    (i) the matrix on the file has %i rows", "\\n        and %i columns, but", " ", " ", rows, cols, err);
}

void room_message_closing(Chars err) {
  say1("   (You may be able to do this by increasing one or more\\n%s",
       "    parameter values, as declared in the main program.)", 0, err);
}

}  // namespace

void XR2I1B(i4 unit, i4 nvec, std::span<i4> ivec, i4 start, i4& nrows, i4& ncols, std::string_view lead,
            Chars leadrd, Chars err) {
  read_vector("XR2I1B", unit, nvec, ivec, start, nrows, ncols, lead, leadrd, err);
}

void XR2R1B(i4 unit, i4 nvec, std::span<float> rvec, i4 start, i4& nrows, i4& ncols, std::string_view lead,
            Chars leadrd, Chars err) {
  read_vector("XR2R1B", unit, nvec, rvec, start, nrows, ncols, lead, leadrd, err);
}

void XR2I2B(i4 unit, i4 dim1, i4 dim2, std::span<i4> imat, i4 row1, i4 col1, i4& nrows, i4& ncols,
            std::string_view lead, Chars leadrd, Chars err) {
  read_matrix("XR2I2B", unit, dim1, dim2, imat, row1, col1, nrows, ncols, lead, leadrd, err);
}

void XR2R2B(i4 unit, i4 dim1, i4 dim2, std::span<float> rmat, i4 row1, i4 col1, i4& nrows, i4& ncols,
            std::string_view lead, Chars leadrd, Chars err) {
  read_matrix("XR2R2B", unit, dim1, dim2, rmat, row1, col1, nrows, ncols, lead, leadrd, err);
}

void GETISC(i4 unit, std::string_view header, std::span<i4> imat, i4 dim1, i4 dim2, i4 row1, i4 col1, i4 nrows,
            i4 ncols, Chars lname, Chars err) {
  constexpr std::string_view kName = "GETISC";
  // Negative sizes are rejected before the file is searched.
  check_le(0, nrows, "E 1 110", err);
  if (!err.is_error()) check_le(0, ncols, "E 1 120", err);
  if (traced_m(kName, err)) return;
  i4 rows = 0;
  i4 cols = 0;
  if (!find_integer_matrix(kName, unit, header, rows, cols, lname, err)) return;
  // The file's sizes must equal the caller's exactly. A mismatch prints both pairs and fails
  // before any data is read.
  if (rows != nrows || cols != ncols) {
    say1(kUnableMatrix, header, 0, err);
    say2("  The integer matrix on the file has ", "\\n    %i rows and %i columns.", " ", " ", rows, cols, err);
    say2("  This does not match the specified size of", "\\n    %i rows and %i columns.", " ", " ", nrows, ncols, err);
    return fail(kName, "E-SIZES DO NOT MATCH", err);
  }
  // For example, row1 3 with 5 rows ends at row 7, so dim1 must be at least 7. The sums are taken
  // in i8.
  const i8 last_row = i8{row1} + rows - 1;
  const i8 last_col = i8{col1} + cols - 1;
  // This check is made here so the user gets a full explanation rather than only the E 3 code that
  // XR2I2B would give.
  if (last_row > dim1 || last_col > dim2) {
    room_message_opening(header, rows, cols, err);
    say2("   (ii) you are attempting to read into an integer matrix in ", "\\n        memory with %i rows and %i %s",
         "columns altogether,", " ", dim1, dim2, err);
    say2("        starting in row %i and column %i.", "\\x", " ", " ", row1, col1, err);
    say(kRemedy, err);
    say2("  matrix in (ii) to at least %i rows and %i columns.", "\\x", " ", " ", sat4(last_row), sat4(last_col), err);
    room_message_closing(err);
    return fail(kName, "E-INSUFFICIENT MEMORY TO READ DATA", err);
  }
  i4 rows_read = 0;
  i4 cols_read = 0;
  Text<4> leadrd;
  // leadrd has four characters, so kLead must also have four, or XR2I2B fails with E 1 150.
  XR2I2B(unit, dim1, dim2, imat, row1, col1, rows_read, cols_read, kLead, leadrd, err);
  if (traced(kName, err)) return;
  // The reader takes the sizes from the data records, and they must agree with the description
  // record.
  check_eq(rows_read, rows, "E 3 510", err);
  if (!err.is_error()) check_eq(cols_read, cols, "E 3 520", err);
  if (traced_m(kName, err)) return;
  echo_array(header, "  (Integer matrix with %i rows and %i columns", " read. Header '%s')", rows_read, cols_read,
             err);
  traced(kName, err);
}

void GETIMC(i4 unit, std::string_view header, std::span<i4> imat, i4 dim1, i4 dim2, i4 nrows, i4 ncols,
            Chars lname, Chars err) {
  GETISC(unit, header, imat, dim1, dim2, 1, 1, nrows, ncols, lname, err);
  traced("GETIMC", err);
}

void GETIVN(i4 unit, std::string_view header, std::span<i4> ivec, i4 nvec, i4 start, i4& nrows, i4& ncols,
            Chars lname, Chars err) {
  constexpr std::string_view kName = "GETIVN";
  i4 rows = 0;
  i4 cols = 0;
  if (!find_integer_matrix(kName, unit, header, rows, cols, lname, err)) return;
  // Here the sizes come from the file rather than the caller, so they are checked for being
  // non-negative.
  check_le(0, rows, "E 3 340", err);
  if (!err.is_error()) check_le(0, cols, "E 3 350", err);
  if (traced_m(kName, err)) return;
  // For example, start 10 with a 3 x 4 matrix needs positions 10 to 21.
  const i8 last = i8{start} + i8{rows} * cols - 1;
  // This is the same limit that XR2I1B applies, but here a full message comes first.
  if (last > room(nvec, ivec.size())) {
    room_message_opening(header, rows, cols, err);
    say2("   (ii) you are attempting to read into an integer vector in ", "\\n        memory of total size %i,", " ",
         " ", nvec, 0, err);
    say1("        starting in position %i.", " ", start, err);
    say(kRemedy, err);
    say1("  vector in (ii) to at least %i.", " ", sat4(last), err);
    room_message_closing(err);
    return fail(kName, "E-INSUFFICIENT MEMORY TO READ DATA", err);
  }
  Text<4> leadrd;
  // nrows and ncols are outputs that the reader sets; they are then compared with the description
  // record.
  XR2I1B(unit, nvec, ivec, start, nrows, ncols, kLead, leadrd, err);
  if (traced(kName, err)) return;
  check_eq(nrows, rows, "E 3 510", err);
  if (!err.is_error()) check_eq(ncols, cols, "E 3 520", err);
  if (traced_m(kName, err)) return;
  echo_array(header, "  (Integer matrix with %i rows and %i columns", " read. Header '%s')", nrows, ncols, err);
  traced(kName, err);
}

}  // namespace kel
