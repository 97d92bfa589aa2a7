// The Command file's statement store (KLCM) filled as the reader leaves it.
#pragma once

#include <string>
#include <vector>

namespace kel::test {

// Each statement in its stored form ("word word ... ;"), end to end.
void store_statements(const std::vector<std::string>& statements);

}  // namespace kel::test
