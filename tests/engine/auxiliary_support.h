// Helpers of the tests of the Auxiliary files: the files the build wrote,
// opening them, damaged copies, and the model's tables as the run driver
// holds them.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/auxiliary/auxiliary_writer.h"
#include "engine/auxiliary/model_description.h"
#include "engine/auxiliary/statement_file.h"
#include "engine/auxiliary/table_file.h"
#include "platform/fixed_text.h"

namespace kel::test {

// The Auxiliary file of the build ("ziz" or "vuv").
std::string built_auxiliary_file(std::string_view suffix);
// The model description in the source tree, and the model it describes.
std::string model_description_path();
ModelDescription the_model();
// Opens an existing unformatted file for reading on unit.
void open_old_unformatted(i4 unit, const std::string& path);
// Opens a new unformatted file on unit, replacing an old one.
void open_new_unformatted(i4 unit, const std::string& path);

// The model's Auxiliary Table file with its arrays changed first: written to
// path with the codec; returns path.
std::string table_file(const std::string& path, const std::function<void(std::vector<TableArray>&)>& change);
// The array at header in a list of the table file's arrays.
TableArray& array_at(std::vector<TableArray>& arrays, std::string_view header);

// The outputs of QGRAXS.
struct Head {
  std::array<i4, 14> benf1{};
  std::array<i4, 5> benf2{};
  std::array<i4, 3> benf3{};
  std::array<i4, 8> dxen{};
  std::array<bool, 17> bpnf1{};
  std::array<i4, 15> bpnf2{};
  std::array<i4, 5> bpnf3{};
  Text<512> info;
  Text<40> stamp;
  std::array<i4, 8> copies{};
  std::array<bool, 3> lcopies{};
  bool sw = true;
  QgraxsArgs args(i4 unit);
};

// The model's tables with room as the run driver gives them.
struct Tables {
  i4 mmnig = 249, mmnst = 62, mmnss = 62, mmnfl = 5, mmnrd = 20, mmnwr = 11, mmntr = 1;
  i4 numig = 149, numcs = 46, numst = 12, numss = 12, numfl = 2, numrd = 20, numwr = 11, numtr = 0;
  i4 ncsstn = 114, dcsrig = 111, ncsrig = 111;
  Text<40> stamp;
  CharArray csnam{12, 46}, cstp{1, 46}, csnu{1, 46}, csas{1, 46}, csrt{1, 1}, cslb{80, 46};
  std::vector<i4> csnind = std::vector<i4>(46), csstn = std::vector<i4>(114), cspos = std::vector<i4>(46),
                  csdi = std::vector<i4>(46), csstrt = std::vector<i4>(46), dwkp = std::vector<i4>(46),
                  csmpdm = std::vector<i4>(46), csmpcd = std::vector<i4>(46), csrp = std::vector<i4>(46),
                  csszas = std::vector<i4>(46 * 7), csupos = std::vector<i4>(47);
  std::array<bool, 46> csow{};
  i4 ncsrt = 0, nucs = 0;
  CharArray stnm{12, 62}, stlb{80, 62}, stelst{1, 62}, sttp{1, 62}, stelhd{4, 62}, stistm{6, 62};
  std::vector<i4> szub = std::vector<i4>(62), elad = std::vector<i4>(62), stiscn = std::vector<i4>(62),
                  stiecn = std::vector<i4>(62), stisin = std::vector<i4>(62), stiein = std::vector<i4>(62),
                  stelfn = std::vector<i4>(62);
  std::vector<i4> ssltsn = std::vector<i4>(62), ssbgsn = std::vector<i4>(62), ssmpst = std::vector<i4>(63),
                  ssenfn = std::vector<i4>(62);
  CharArray ssenhd{4, 62};
  std::array<bool, 5> flsm{};
  CharArray fltyp{3, 5}, flstat{1, 5}, flfm{1, 5}, fllnam{20, 5}, flanam{40, 5}, fltoo{3, 5}, flspsp{1, 5},
      fludst{1, 6};
  std::vector<i4> flrls = std::vector<i4>(5);
  std::vector<i4> rddr = std::vector<i4>(20), rdfln = std::vector<i4>(20), rdcsno = std::vector<i4>(20),
                  rdag = std::vector<i4>(140);
  CharArray rdhd{4, 20}, rdin{1, 20}, trhd{4, 1}, wrhd{4, 11}, igtp{2, 249};
  std::vector<i4> trfln1 = std::vector<i4>(1), trfln2 = std::vector<i4>(1), wrfln = std::vector<i4>(11),
                  ncsr = std::vector<i4>(249), csri = std::vector<i4>(111);
  QgrxtArgs args(i4 unit);
};

}  // namespace kel::test
