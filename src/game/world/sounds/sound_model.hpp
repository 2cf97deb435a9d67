#pragma once

#include "game/world/sounds/music.hpp"

#include <SFML/Audio/Sound.hpp>

namespace tolm::game::world::sounds {

// The level's ambient sound, which loops the camera sector's sound, and its
// music. Both start silent.
struct sound_model {
    sf::Sound ambient;
    sounds::music music;
};

} // namespace tolm::game::world::sounds
