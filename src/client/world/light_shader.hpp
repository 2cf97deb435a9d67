/*
 * Lights geometry from a single source: activate takes the light's position, radius and intensity
 * along with the camera's position, and is const because the object's own fields, the uniform
 * locations, do not change between lights.
 */
#pragma once

#include "base/content/assets/shader.hpp"
#include "base/math/vector.hpp"
#include "client/world/level_shader.hpp"

namespace tolm::client::world {

// One additive pass of a light-emitting thing.
class light_shader : public level_shader {
public:
    explicit light_shader(content::assets::shader const& shader);

    void activate(math::vector<3, float> const& light_position, math::vector<3, float> const& camera_position,
                  float radius, float intensity) const;

private:
    int diffuse_location;
    int light_position_location;
    int inv_light_radius_squared_location;
    int light_intensity_location;
    int camera_position_location;
};

} // namespace tolm::client::world
