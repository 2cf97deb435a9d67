#pragma once

#include <cstdint>

namespace tolm::cog::vm {

// The kind of a script value. `dynamic` only declares a verb result of any
// kind; no value ever has it.
enum class type : std::uint8_t {
    none = 0,
    integer = 1,
    floating = 2,
    boolean = 3,
    string = 4,
    vector = 5,
    dynamic = 6
};

} // namespace tolm::cog::vm
