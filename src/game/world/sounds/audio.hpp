#pragma once

#include "base/math/vector.hpp"

#include <SFML/System/Vector3.hpp>

#include <algorithm>
#include <cmath>

// What the sound presenter and its aspects hand to the audio library. No
// value that is not a number, nor one out of the library's range, reaches
// it: the library refuses such values with an error of its own.
namespace tolm::game::world::sounds::audio {

// The delay that stops a sound at the next pass: 2^-23 seconds.
inline constexpr float minimal_delay = 1.1920929e-07f;

// The value, or the fallback when it is not finite.
inline float finite_or(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// A world position (x, y, z, z up) in the audio library's axes (x, z, -y).
inline sf::Vector3f position(math::vector<3, float> const& v) {
    return {finite_or(v[0], 0.0f), finite_or(v[2], 0.0f), -finite_or(v[1], 0.0f)};
}

// A volume on the scale 0 to 1 on the library's scale 0 to 100.
inline float volume(float v) {
    return std::clamp(finite_or(v, 0.0f), 0.0f, 1.0f) * 100.0f;
}

// The library takes no negative pitch.
inline float pitch(float p) {
    return std::max(finite_or(p, 1.0f), 0.0f);
}

} // namespace tolm::game::world::sounds::audio
