#pragma once

#include <cstdint>

namespace tolm::flags {

// What a thing stands on, for its footstep, jump and landing sounds. Deep
// water sounds as water.
enum class standing_material_type : std::int32_t {
    none = 0,
    hard = 1,
    earth = 2,
    metal = 3,
    puddle = 4,
    water = 5,
    deep_water = 6,
};

} // namespace tolm::flags
