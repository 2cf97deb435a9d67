#pragma once

#include "base/content/assets/shader.hpp"
#include "base/math/box.hpp"
#include "base/math/vector.hpp"
#include "client/world/level_shader.hpp"

namespace tolm::client::world {

// The horizon sky, a backdrop that turns with the view.
class horizon_shader : public level_shader {
public:
    explicit horizon_shader(content::assets::shader const& shader);

    void activate(math::vector<3, float> const& tint, math::vector<2, float> const& sky_offset,
                  float pixels_per_revolution, float distance, math::box<2, int> const& screen_box,
                  math::vector<3, float> const& look) const;

    // The "horizon_sky_offset" value: x the look's turn from +y towards +x
    // in texture repeats, y its pitch, z the scale of 128 / distance.
    static math::vector<3, float> sky_offset_of(math::vector<2, float> const& sky_offset,
                                                float pixels_per_revolution, float distance,
                                                math::vector<3, float> const& look);

private:
    int sector_tint_location;
    int diffuse_location;
    int screen_size_location;
    int horizon_sky_offset_location;
};

} // namespace tolm::client::world
