#pragma once

#include "base/math/box.hpp"

#include <cstdint>

namespace tolm::events {

// The window's view size changed.
struct resized {
    static constexpr std::uint32_t type_id = 0xd7d57626;

    math::box<2, int> view_size;
};

} // namespace tolm::events
