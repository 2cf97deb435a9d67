#pragma once

#include "base/content/assets/shader.hpp"
#include "base/math/vector.hpp"
#include "client/world/level_shader.hpp"

namespace tolm::client::world {

// The ceiling sky, a plane at sky_z above the view.
class ceiling_shader : public level_shader {
public:
    explicit ceiling_shader(content::assets::shader const& shader);

    void activate(math::vector<3, float> const& tint, math::vector<2, float> const& sky_offset,
                  float sky_z) const;

private:
    int diffuse_location;
    int sector_tint_location;
    int ceiling_sky_offset_location;
};

} // namespace tolm::client::world
