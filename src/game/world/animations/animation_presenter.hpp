#pragma once

#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "cog/verbs/verb_table.hpp"

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::animations {

// Starts and stops the level's surface animations: animated materials,
// sliding surfaces and skies, fading surface lights. Each is an entity of
// the level's component system; the aspects that start adds advance them.
class animation_presenter {
public:
    using vector = math::vector<3, float>;

    animation_presenter() = default;

    animation_presenter(animation_presenter const&) = delete;
    animation_presenter& operator=(animation_presenter const&) = delete;

    // Adds the material, ceiling sky, sliding surface and surface light
    // aspects, in that order.
    void start(level_model& model);

    int material_anim(int material, float fps, int flags);
    utility::entity_id get_surface_anim(int surface);
    void stop_surface_anim(int surface);
    int get_surface_cel(int surface);
    void set_surface_cel(int surface, int cel);
    utility::entity_id surface_anim(int surface, float fps, int flags);
    utility::entity_id slide_ceiling_sky(float u, float v);
    utility::entity_id slide_surface(int surface, vector const& velocity);
    void stop_anim(utility::entity_id animation);
    utility::entity_id surface_light_anim(int surface, float start, float end, float time);

    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

private:
    level_model* model = nullptr;
};

} // namespace tolm::game::world::animations
