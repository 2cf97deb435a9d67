#pragma once

#include "base/utility/entity_id.hpp"

#include <cstdint>

namespace tolm::events {

// An entity is being erased; its components still exist.
struct destroyed {
    static constexpr std::uint32_t type_id = 0x16e7f704;

    utility::entity_id entity;
};

} // namespace tolm::events
