/*
 * Fills the fixture's model set tables and writes Header Array arrays for the statement tests.
 * ModelSets::add and add_unnamed give each new set the next number; numst is incremented first, so
 * numbers start at 1. The name and status go into 1-based character arrays, and the sizes and
 * element start into 0-based vectors. write_labelled and write_unlabelled pad the sizes to seven
 * dimensions, hand them to PUT7RE or PUT7R, and assert that the error text comes back blank.
 */
#include "statement_fixture.h"

#include <algorithm>

#include "header_array/real_array_write.h"
#include "platform/files.h"
#include "services/run_state.h"

namespace kel::test {

// All named sets share stel, and elad keeps the 1-based position of a set's first name. A first
// set of 3 names gets elad 1 and stel grows to 3; a second set of 2 names gets elad 4 and stel
// grows to 5.
i4 ModelSets::add(const std::string& name, const std::vector<std::string>& names) {
  const i4 s = ++numst;
  const auto at = static_cast<std::size_t>(s);
  stnm(at) = std::string_view(name);
  stelst(at) = "k";
  ssz[at - 1] = szub[at - 1] = static_cast<i4>(names.size());
  elad[at - 1] = static_cast<i4>(stel.count()) + 1;
  // stel is resized before the names are stored, so positions elad[at - 1] + k exist.
  stel.resize(12, stel.count() + names.size());
  for (std::size_t k = 0; k < names.size(); ++k) stel(static_cast<std::size_t>(elad[at - 1]) + k) = std::string_view(names[k]);
  return s;
}

// An unnamed set adds no names, so its elad stays at 0 and stel is left as it is.
i4 ModelSets::add_unnamed(const std::string& name, i4 size) {
  const i4 s = ++numst;
  const auto at = static_cast<std::size_t>(s);
  stnm(at) = std::string_view(name);
  stelst(at) = "u";
  ssz[at - 1] = szub[at - 1] = size;
  return s;
}

void write_labelled(i4 unit, std::string_view header, std::string_view coef, const std::vector<float>& values,
                    const std::vector<i4>& sizes, const std::vector<FileArg>& args, std::string_view lname) {
  // Unused dimensions stay 1, so sizes {2, 3} are passed as 2, 3, 1, 1, 1, 1, 1.
  i4 e[7] = {1, 1, 1, 1, 1, 1, 1};
  for (std::size_t d = 0; d < sizes.size(); ++d) e[d] = sizes[d];
  CharArray setnam(12, 7), codes(1, 7), elnam(12, 1);
  std::vector<i4> elpos(7, 0), elstrt(7, 0);
  std::vector<std::string> list;
  // The names of all arguments are joined into one list, and elstrt gives each argument's 1-based
  // start in it: arguments with 3 and 2 names get 1 and 4.
  for (std::size_t i = 0; i < args.size(); ++i) {
    setnam(i + 1) = std::string_view(args[i].set);
    codes(i + 1) = std::string_view(&args[i].code, 1);
    elpos[i] = args[i].elpos;
    elstrt[i] = static_cast<i4>(list.size()) + 1;
    list.insert(list.end(), args[i].names.begin(), args[i].names.end());
  }
  // elnam keeps at least one row even when no argument has names.
  elnam.resize(12, std::max<std::size_t>(list.size(), 1));
  for (std::size_t k = 0; k < list.size(); ++k) elnam(k + 1) = std::string_view(list[k]);
  Text<70> err, ln(lname);
  PUT7RE(unit, header, values, e[0], e[1], e[2], e[3], e[4], e[5], e[6], 1, 1, 1, 1, 1, 1, 1, e[0], e[1], e[2], e[3],
         e[4], e[5], e[6], true, true, static_cast<i4>(args.size()), Text<12>(coef).view(), true, 7, setnam, codes, elpos, elstrt,
         static_cast<i4>(elnam.count()), elnam, ln.view(), 8000, false, err);
  ASSERT_TRUE(err.blank()) << err.view();
}

void write_unlabelled(i4 unit, std::string_view header, const std::vector<float>& values,
                      const std::vector<i4>& sizes, std::string_view lname) {
  i4 e[7] = {1, 1, 1, 1, 1, 1, 1};
  for (std::size_t d = 0; d < sizes.size(); ++d) e[d] = sizes[d];
  Text<70> err, ln(lname);
  PUT7R(unit, header, values, e[0], e[1], e[2], e[3], e[4], e[5], e[6], 1, 1, 1, 1, 1, 1, 1, e[0], e[1], e[2], e[3],
        e[4], e[5], e[6], ln.view(), 8000, false, err);
  ASSERT_TRUE(err.blank()) << err.view();
}

void open_header_file(i4 unit, const std::string& name, bool create) {
  rt::OpenOptions o;
  o.status = create ? rt::OpenStatus::Replace : rt::OpenStatus::Old;
  o.form = rt::Form::Unformatted;
  ASSERT_EQ(rt::open(unit, name, o), 0);
}

// The terminal text is taken once, even when texts is empty, and in that case the result is true.
bool StatementTest::shown_all(std::initializer_list<std::string_view> texts) {
  const std::string t = term.take();
  return std::all_of(texts.begin(), texts.end(), [&](std::string_view x) { return t.find(x) != std::string::npos; });
}

i4 StatementTest::warnings() {
  i4 n = 0;
  KLWRN("hm", n);
  return n;
}

}  // namespace kel::test
