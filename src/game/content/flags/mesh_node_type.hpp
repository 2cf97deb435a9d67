#pragma once

#include <cstdint>

namespace tolm::flags {

// The kind of a model hierarchy node. A node is posed from its first
// animation track when any bit of 0xF is set, else from the second when any bit
// of 0xF0 is set, else from the third.
// Travels as a tolm::utility::flag_set; unnamed bits are kept as given.
enum class mesh_node_type : std::uint32_t {};

} // namespace tolm::flags
