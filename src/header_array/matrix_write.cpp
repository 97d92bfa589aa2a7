/*
 * Writes integer and real matrices to Header Array files. The PUT routines go through put_matrix.
 * It gets the record limit mmrl from KLBNF1 under a key that depends on the data type, checks the
 * header and long name with CKHLN, and writes the header and description records. It then runs the
 * XW writer through a callback and echoes the sizes. The XW writers check that the matrix lies
 * within the caller's storage and that mmrl leaves room for at least one value. write_blocks then
 * splits the matrix into records that carry the lead text, a count of records still to come, the
 * full sizes and the block's row and column range. The last record carries the count 1, which is
 * what read_blocks needs to stop.
 */
#include "header_array/matrix_write.h"

#include <array>

#include "header_array/description_record.h"
#include "header_array/ha_support.h"

namespace kel {

using namespace ha;

namespace {

// These overloads choose the integer or the real record writer by element type.
void put_values(rt::RecordWriter& rec, std::span<const i4> v) { rec.put_ints(v); }
void put_values(rt::RecordWriter& rec, std::span<const float> v) { rec.put_reals(v); }

// The data records of an nrows x ncols matrix whose element (i, j) is
// data[first(j) + i - 1] (0-based), each column's rows lying together:
// one empty record, whole columns, or parts of one column, at most
// mmrl - 9 values a record. The caller has checked the sizes and mmrl.
template <class T, class ColumnStart>
void write_blocks(std::string_view name, i4 unit, std::span<const T> data, ColumnStart first, i4 nrows, i4 ncols,
                  i4 mmrl, std::string_view lead, Chars err) {
  // per is the number of values one record may carry; the XW checks make it at least 1.
  const i4 per = mmrl - 9;
  auto record = [&](i4 to_come, i4 row1, i4 row2, i4 col1, i4 col2) {
    rt::RecordWriter rec(unit);
    // The layout is lead, to-come count, full sizes, then the block's row and column range, the
    // order in which read_blocks reads them.
    rec.put_text(lead).put_int(to_come).put_int(nrows).put_int(ncols);
    rec.put_int(row1).put_int(row2).put_int(col1).put_int(col2);
    if (row2 >= row1) {
      const auto rows = static_cast<std::size_t>(row2 - row1 + 1);
      const auto cols = static_cast<std::size_t>(col2 - col1 + 1);
      // This is the same contiguity test as in the reader. Whole columns that lie together go out
      // in one piece; otherwise each column's rows are written separately.
      if (rows == static_cast<std::size_t>(nrows) && first(col2) == first(col1) + (cols - 1) * rows) {
        put_values(rec, data.subspan(first(col1), rows * cols));  // whole columns lying together
      } else {
        for (i4 j = col1; j <= col2; ++j) put_values(rec, data.subspan(first(j) + static_cast<std::size_t>(row1 - 1), rows));
      }
    }
    // A failed record is reported here, and the false return stops the loops at once.
    const i4 status = rec.finish();
    if (status != 0) fail_write(name, unit, status, err);
    return status == 0;
  };
  // An empty matrix still gets one record with to-come 1, so that a reader finds a record and
  // stops. The row range 1..nrows is empty when nrows is 0.
  if (nrows == 0 || ncols == 0) {
    record(1, 1, nrows, 1, ncols);
    return;
  }
  // Whole columns go several to a record. For example, per 100 and nrows 30 give cols_per 3, so 7
  // columns need 3 records, counted 3, 2 and 1.
  if (nrows <= per) {
    const i4 cols_per = per / nrows;
    i4 to_come = (ncols - 1) / cols_per + 1;
    for (i4 col = 1; col <= ncols; col += cols_per) {
      const i4 last = static_cast<i4>(std::min<i8>(i8{col} + cols_per - 1, ncols));
      if (!record(to_come--, 1, nrows, col, last)) return;
      if (last == ncols) break;
    }
    // Each record decrements the count once, so it must end at zero.
    check_eq(to_come, 0, "E 4 210", err);
  } else {
    // A column taller than per is split. For example, per 100 and nrows 250 give 3 records a
    // column, so 2 columns count down from 6 to 1.
    i4 to_come = ((nrows - 1) / per + 1) * ncols;
    for (i4 j = 1; j <= ncols; ++j) {
      for (i4 row = 1; row <= nrows; row += per) {
        const i4 last = static_cast<i4>(std::min<i8>(i8{row} + per - 1, nrows));
        if (!record(to_come--, row, last, j, j)) return;
        if (last == nrows) break;
      }
    }
    check_eq(to_come, 0, "E 4 310", err);
  }
  traced_m(name, err);
}

// XW1I2B and XW1R2B: the matrix lies column by column in vec from start.
template <class T>
void write_vector(std::string_view name, i4 unit, i4 nvec, std::span<const T> vec, i4 start, i4 nrows, i4 ncols,
                  i4 mmrl, std::string_view lead, Chars err) {
  check_le(1, start, "E 1 110", err);
  if (!err.is_error()) check_le(0, nrows, "E 1 120", err);
  if (!err.is_error()) check_le(0, ncols, "E 1 130", err);
  if (!err.is_error()) check_le(i8{start} + i8{nrows} * ncols - 1, room(nvec, vec.size()), "E 1 140", err);
  // The comparison is done in i8, so a very small mmrl cannot wrap the subtraction.
  if (!err.is_error()) check_le(1, i8{mmrl} - 9, "E 1 150", err);
  if (traced_m(name, err)) return;
  // Column j begins (j-1)*nrows after start. For example, start 4 and nrows 5 put column 3 at
  // offset 3 + 10 = 13.
  auto first = [&](i4 j) { return static_cast<std::size_t>(start - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(nrows); };
  write_blocks(name, unit, vec, first, nrows, ncols, mmrl, lead, err);
}

// The entry routines: header, description, data records, echo.
template <class WriteData>
void put_matrix(std::string_view name, std::string_view key, std::string_view dtype, std::string_view echo_piece,
                i4 unit, std::string_view header, i4 nrows, i4 ncols, std::string_view lname, Chars err,
                WriteData write_data) {
  i4 mmrl = 0;
  KLBNF1(key, mmrl, err);
  if (traced(name, err)) return;
  Text<70> ndname;
  CKHLN(header, lname, ndname, err);
  if (traced(name, err)) return;
  const std::array<i4, 2> dims{nrows, ncols};
  // If write_heading fails, nothing more is written.
  if (!write_heading(name, unit, header, dtype, ndname, dims, err)) return;
  // The callback runs the XW writer with mmrl; its errors reach err and are traced just after.
  write_data(mmrl);
  if (traced(name, err)) return;
  echo_array(header, echo_piece, " written. Header '%s')", nrows, ncols, err);
  traced(name, err);
}

}  // namespace

void XW1I2B(i4 unit, i4 nvec, std::span<const i4> ivec, i4 start, i4 nrows, i4 ncols, i4 mmrl,
            std::string_view lead, Chars err) {
  write_vector("XW1I2B", unit, nvec, ivec, start, nrows, ncols, mmrl, lead, err);
}

void XW1R2B(i4 unit, i4 nvec, std::span<const float> rvec, i4 start, i4 nrows, i4 ncols, i4 mmrl,
            std::string_view lead, Chars err) {
  write_vector("XW1R2B", unit, nvec, rvec, start, nrows, ncols, mmrl, lead, err);
}

void XW2I2B(i4 unit, i4 dim1, i4 dim2, std::span<const i4> imat, i4 row1, i4 col1, i4 nrows, i4 ncols, i4 mmrl,
            std::string_view lead, Chars err) {
  constexpr std::string_view kName = "XW2I2B";
  if (!matrix_fits(dim1, dim2, imat.size())) return fail_array_size(kName, err);
  check_le(1, row1, "E 1 110", err);
  if (!err.is_error()) check_le(1, col1, "E 1 120", err);
  if (!err.is_error()) check_le(row1, dim1, "E 1 130", err);
  if (!err.is_error()) check_le(col1, dim2, "E 1 140", err);
  if (!err.is_error()) check_le(0, nrows, "E 1 150", err);
  if (!err.is_error()) check_le(0, ncols, "E 1 160", err);
  // These two checks make every written cell lie within the caller's dim1 x dim2 array.
  if (!err.is_error()) check_le(i8{row1} + nrows - 1, dim1, "E 1 170", err);
  if (!err.is_error()) check_le(i8{col1} + ncols - 1, dim2, "E 1 180", err);
  if (!err.is_error()) check_le(1, i8{mmrl} - 9, "E 1 190", err);
  if (traced_m(kName, err)) return;
  // Column j of the matrix is column col1 + j - 1 of the caller's array. For example, dim1 10,
  // row1 2 and col1 3 put column 1 at offset 1 + 2*10 = 21.
  auto first = [&](i4 j) {
    return static_cast<std::size_t>(row1 - 1) + static_cast<std::size_t>(col1 + j - 2) * static_cast<std::size_t>(dim1);
  };
  write_blocks(kName, unit, imat, first, nrows, ncols, mmrl, lead, err);
}

void PUTIV(i4 unit, std::string_view header, std::span<const i4> ivec, i4 nvec, i4 start, i4 nrows, i4 ncols,
           std::string_view lname, Chars err) {
  put_matrix("PUTIV ", "mmrli", "2I", "  (Integer matrix with %i rows and %i columns", unit, header, nrows, ncols, lname,
             err, [&](i4 mmrl) { XW1I2B(unit, nvec, ivec, start, nrows, ncols, mmrl, kLead, err); });
}

void PUTRV(i4 unit, std::string_view header, std::span<const float> rvec, i4 nvec, i4 start, i4 nrows, i4 ncols,
           std::string_view lname, Chars err) {
  put_matrix("PUTRV ", "mmrlr", "2R", "  (Real matrix with %i rows and %i columns", unit, header, nrows, ncols, lname,
             err, [&](i4 mmrl) { XW1R2B(unit, nvec, rvec, start, nrows, ncols, mmrl, kLead, err); });
}

void PUTIS(i4 unit, std::string_view header, std::span<const i4> imat, i4 dim1, i4 dim2, i4 row1, i4 col1,
           i4 nrows, i4 ncols, std::string_view lname, Chars err) {
  put_matrix("PUTIS ", "mmrli", "2I", "  (Integer matrix with %i rows and %i columns", unit, header, nrows, ncols, lname,
             err, [&](i4 mmrl) { XW2I2B(unit, dim1, dim2, imat, row1, col1, nrows, ncols, mmrl, kLead, err); });
}

void PUTIM(i4 unit, std::string_view header, std::span<const i4> imat, i4 dim1, i4 dim2, i4 nrows, i4 ncols,
           std::string_view lname, Chars err) {
  // PUTIM is PUTIS with the matrix starting at row 1 and column 1.
  PUTIS(unit, header, imat, dim1, dim2, 1, 1, nrows, ncols, lname, err);
  traced("PUTIM ", err);
}

}  // namespace kel
