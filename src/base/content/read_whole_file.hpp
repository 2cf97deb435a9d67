#pragma once

#include "base/io/read_only_file.hpp"

#include <vector>

namespace tolm::content {

// The bytes from the file's position to its end. The buffer grows by bounded
// chunks as data actually arrives, so a file whose claimed size exceeds its
// data fails its read before much memory is taken.
std::vector<char> read_whole_file(io::read_only_file& file);

} // namespace tolm::content
