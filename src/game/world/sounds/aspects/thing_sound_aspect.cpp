/*
 * Copies the position of a followed thing into its sound component, from which sound_aspect
 * measures the camera distance, and, converted to the library's axes, into the audio object that
 * is heard.
 */
#include "game/world/sounds/aspects/thing_sound_aspect.hpp"

#include "game/world/sounds/audio.hpp"
#include "game/world/sounds/components/sound.hpp"

namespace tolm::game::world::sounds::aspects {

void thing_sound_aspect::update(utility::time const&, utility::entity_id, components::thing_sound& follower,
                                world::components::thing& thing) {
    for (auto& sound : cs.find_component<components::sound>(follower.sound)) {
        sound.value.position = thing.position;
        sound.value.audio.setPosition(audio::position(thing.position));
    }
}

} // namespace tolm::game::world::sounds::aspects
