/*
 * Pairs a taken item with its taker; both ids share one type, so only argument order tells them
 * apart.
 */
#pragma once

#include "base/utility/entity_id.hpp"

#include <cstdint>

namespace tolm::game::world::events {

// A thing takes an item.
struct taken {
    static constexpr std::uint32_t type_id = 0x95a68a2d;

    taken(utility::entity_id item, utility::entity_id taker) : item(item), taker(taker) {}

    utility::entity_id item;
    utility::entity_id taker;
};

} // namespace tolm::game::world::events
