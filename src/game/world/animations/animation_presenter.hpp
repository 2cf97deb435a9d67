#pragma once

#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "base/utility/flag_set.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/flags/anim_flag.hpp"

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {
class level_model;
class level_presenter;
struct surface_ref;
} // namespace tolm::game::world

namespace tolm::game::world::animations {

// Starts and stops the level's surface animations: animated materials,
// sliding surfaces and skies, fading surface lights. Each is an entity of
// the level's component system; the aspects that start adds advance them.
//
// Surfaces come checked (surface_ref); every other id from a script is
// checked here, and one that names nothing gives -1 or does nothing.
class animation_presenter {
public:
    using vector = math::vector<3, float>;
    using anim_flags = utility::flag_set<flags::anim_flag>;

    explicit animation_presenter(level_presenter& presenter);

    animation_presenter(animation_presenter const&) = delete;
    animation_presenter& operator=(animation_presenter const&) = delete;

    // Adds the material, ceiling sky, sliding surface and surface light
    // aspects, in that order.
    void start(level_model& model);

    // Animates the cels of every surface that the level file gives this
    // material (an asset id of the level's content manager), as one
    // animation; -1, making nothing, when no surface has it.
    utility::entity_id material_anim(int material, float fps, anim_flags flags);
    // -1 when no animation of the surface runs.
    utility::entity_id get_surface_anim(surface_ref surface);
    void stop_surface_anim(surface_ref surface);
    int get_surface_cel(surface_ref surface);
    // False, storing nothing, for a cel outside the surface material's cels.
    bool set_surface_cel(surface_ref surface, int cel);
    // -1, making nothing, for a surface without a material or whose material
    // has no cels.
    utility::entity_id surface_anim(surface_ref surface, float fps, anim_flags flags);
    utility::entity_id slide_ceiling_sky(float u, float v);
    utility::entity_id slide_surface(surface_ref surface, vector const& velocity);
    // Does nothing for an id that is not a live animation.
    void stop_anim(utility::entity_id animation);
    utility::entity_id surface_light_anim(surface_ref surface, float start, float end, float time);

    // True when the entity is an animation made here (so a thing, a sound or
    // a free id is not).
    bool is_animation(utility::entity_id entity) const;

    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

private:
    level_presenter& presenter;
    level_model* model = nullptr;
};

} // namespace tolm::game::world::animations
