#pragma once

#include "base/math/vector.hpp"
#include "base/utility/linear_eased.hpp"

#include <SFML/Audio/Sound.hpp>

#include <cstdint>

namespace tolm::game::world::sounds::components {

// The one component of a sound entity: the playing voice and how it is
// placed, eased and stopped. Volumes are on the scale 0 to 1.
struct sound {
    static constexpr std::uint32_t type_id = 0x03407085;

    sf::Sound audio;
    bool started = false;
    bool positional = false;
    float min_radius = 0.0f;
    float max_radius = 1.0f;
    math::vector<3, float> position{};
    utility::linear_eased<float, float> pitch;
    utility::linear_eased<float, float> volume;
    float stop_delay = 0.0f;
};

} // namespace tolm::game::world::sounds::components
