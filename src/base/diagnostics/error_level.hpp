#pragma once

#include <iosfwd>

namespace tolm::diagnostics {

enum class error_level { warning = 0, error = 1, critical_error = 2 };

// Writes the level's word; nothing for a value outside the enumeration.
std::ostream& operator<<(std::ostream& os, error_level level);

} // namespace tolm::diagnostics
