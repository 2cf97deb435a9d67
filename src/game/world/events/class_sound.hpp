#pragma once

#include "base/utility/entity_id.hpp"
#include "game/content/flags/sound_subclass_type.hpp"

#include <cstdint>

namespace tolm::game::world::events {

// A thing should play the sound of a subclass of its sound class.
struct class_sound {
    static constexpr std::uint32_t type_id = 0x35a3afc7;

    class_sound(utility::entity_id thing, flags::sound_subclass_type subclass)
        : thing(thing), subclass(subclass) {}

    utility::entity_id thing;
    flags::sound_subclass_type subclass;
};

} // namespace tolm::game::world::events
