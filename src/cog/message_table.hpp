#pragma once

#include "cog/message_id.hpp"
#include "cog/vm/value.hpp"

#include <string>
#include <unordered_map>

namespace tolm::cog {

// The compiler's named constants: every message name with its number as an
// integer value.
using constant_table = std::unordered_map<std::string, vm::value>;

// The message number of every message name, for the jump table.
using message_table = std::unordered_map<std::string, message_id>;

} // namespace tolm::cog
