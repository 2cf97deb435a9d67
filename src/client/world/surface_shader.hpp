#pragma once

#include "base/content/assets/shader.hpp"
#include "base/math/vector.hpp"
#include "client/world/level_shader.hpp"

namespace tolm::client::world {

// Surfaces, things, sprites and the first-person model: the cel's colour
// (unit 0) and light (unit 1) textures under the sector tint.
class surface_shader : public level_shader {
public:
    explicit surface_shader(content::assets::shader const& shader);

    void activate(math::vector<3, float> const& tint) const;

private:
    int sector_tint_location;
    int diffuse_location;
    int light_location;
};

} // namespace tolm::client::world
