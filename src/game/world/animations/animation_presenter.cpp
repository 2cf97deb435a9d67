/*
 * Starts, finds and stops the animations of a level: stepping cels, sliding surfaces, a sliding
 * ceiling sky and changing light. Each animation is an entity whose components hold its settings,
 * and the aspects registered by start are there to advance them. Methods that create one return
 * its entity id, or -1 when they refuse. Those tied to surfaces also carry a surface_animation
 * component, by which they can be found again from the surface. The level must be set through
 * start before an animation is made or looked up, and register_verbs offers the same methods to
 * scripts.
 */
#include "game/world/animations/animation_presenter.hpp"

#include "game/content/assets/material.hpp"
#include "game/world/animations/aspects/update_slide_ceiling_sky_aspect.hpp"
#include "game/world/animations/aspects/update_slide_surface_aspect.hpp"
#include "game/world/animations/aspects/update_surface_light_aspect.hpp"
#include "game/world/animations/aspects/update_surface_material_aspect.hpp"
#include "game/world/animations/components/slide_ceiling_sky.hpp"
#include "game/world/animations/components/slide_surface.hpp"
#include "game/world/animations/components/surface_animation.hpp"
#include "game/world/animations/components/surface_light.hpp"
#include "game/world/animations/components/surface_material.hpp"
#include "game/world/animations/events/stop_animation.hpp"
#include "game/world/animations/material_cels.hpp"
#include "game/world/verb_registrar.hpp"

#include <cmath>
#include <cstddef>
#include <optional>
#include <vector>

namespace tolm::game::world::animations {

namespace {

using vector2 = math::vector<2, float>;

// Tells whether no component is infinite or NaN.
bool finite(animation_presenter::vector const& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// The world-space and texture-space bases of a sliding surface, built from
// its first corners; all zero (a slide that pushes but does not scroll) for
// a surface with fewer than three corners, a first edge of no length, all
// corners on one line, or a corner without texture coordinates.
struct slide_bases {
    animation_presenter::vector sb0, sb1;
    vector2 tb0, tb1;
};

// The first edge gives one axis and the surface normal the other. The texture bases are the
// matching steps in texture space, with their signs reversed.
slide_bases make_slide_bases(content::assets::level const& level, world::surface const& surface) {
    auto const& corners = surface.vertices;
    if (corners.size() < 3) {
        return {};
    }
    auto const position = [&](std::size_t corner) { return level.vertices[std::get<0>(corners[corner])]; };
    auto const texture = [&](std::size_t corner) -> std::optional<vector2> {
        int const index = std::get<1>(corners[corner]);
        if (index < 0 || static_cast<std::size_t>(index) >= level.texture_vertices.size()) {
            return std::nullopt;
        }
        return level.texture_vertices[static_cast<std::size_t>(index)];
    };

    auto const p0 = position(0);
    auto const e = position(1) - p0;
    float const squared = math::dot(e, e);
    // Written as a negated test so that a NaN length is refused as well as zero.
    if (!(squared > 0.0f)) {
        return {};
    }
    slide_bases bases;
    // Dividing by the squared length makes the dot product with the whole edge equal 1. For an
    // edge (4, 0, 0) the base is (0.25, 0, 0), so a movement of 2 along it measures 0.5 of the
    // edge.
    bases.sb0 = e / squared;
    bases.sb1 = math::cross(surface.normal, bases.sb0);

    std::size_t third = 2;
    // Skips corners on the line of the first edge, since they cannot tell on which side of it the
    // surface lies.
    while (third < corners.size() && !(std::abs(math::dot(bases.sb1, position(third) - p0)) > 0.0f)) {
        ++third;
    }
    auto const t0 = texture(0);
    auto const t1 = texture(1);
    std::optional<vector2> const tk = third < corners.size() ? texture(third) : std::nullopt;
    if (!t0 || !t1 || !tk || !finite(bases.sb0) || !finite(bases.sb1)) {
        return {};
    }
    vector2 const d = *t1 - *t0;
    bases.tb0 = -d;
    vector2 const q(d.y(), -d.x());
    // q is the texture edge turned by a quarter, and the sign is chosen so that tb1 points away
    // from the third corner's side, as tb0 points against the edge. With d = (64, 0), q is (0,
    // -64); a third corner at (0, 64) from the first gives a dot product of -4096, so q is kept.
    bases.tb1 = math::dot(q, *tk - *t0) >= 0.0f ? -q : q;
    return bases;
}

// The level file's material index of a surface.
int file_material(level_model const& model, surface_ref surface) {
    return model.level.surfaces[static_cast<std::size_t>(surface.index)].material;
}

} // namespace

animation_presenter::animation_presenter(level_presenter& presenter) : presenter(presenter) {}

// Sets the model that the other methods work on, so it has to run before them. The aspects are
// added to that model's own ecs, and each is given the same model.
void animation_presenter::start(level_model& started) {
    model = &started;
    auto& ecs = model->ecs;
    ecs.emplace_aspect<aspects::update_surface_material_aspect>(*model);
    ecs.emplace_aspect<aspects::update_slide_ceiling_sky_aspect>(*model);
    ecs.emplace_aspect<aspects::update_slide_surface_aspect>(*model);
    ecs.emplace_aspect<aspects::update_surface_light_aspect>(*model);
}

bool animation_presenter::is_animation(utility::entity_id entity) const {
    // Components go with their entity, so an id that holds one is live.
    auto& ecs = model->ecs;
    // Testing surface_animation alone would miss a ceiling sky slide, which has no surface and so
    // carries no such component.
    return !ecs.find_component<components::surface_animation>(entity).empty() ||
           !ecs.find_component<components::surface_material>(entity).empty() ||
           !ecs.find_component<components::slide_surface>(entity).empty() ||
           !ecs.find_component<components::surface_light>(entity).empty() ||
           !ecs.find_component<components::slide_ceiling_sky>(entity).empty();
}

// Makes one entity for all surfaces that the level data gives this material, so a single id stops
// them together. Returns -1 if the material is unknown, has no cels or is on no surface.
utility::entity_id animation_presenter::material_anim(int material, float fps, anim_flags flags) {
    auto const* const asset = presenter.find_asset<content::assets::material>(material);
    if (asset == nullptr || asset->cels.empty()) {
        return -1;
    }
    auto const& level = model->level;
    std::vector<int> surfaces;
    for (std::size_t i = 0; i < level.surfaces.size(); ++i) {
        int const index = level.surfaces[i].material;
        // A negative index means a surface without a material and must not reach the lookup.
        // Materials are matched by the asset they point to, so two entries of the level's list
        // that share an asset both count.
        if (index >= 0 && std::get<0>(level.materials[static_cast<std::size_t>(index)]) == asset) {
            surfaces.push_back(static_cast<int>(i));
        }
    }
    if (surfaces.empty()) {
        return -1;
    }
    int const count = static_cast<int>(asset->cels.size());
    auto& ecs = model->ecs;
    utility::entity_id const animation = ecs.make_entity();
    for (int const s : surfaces) {
        model->surfaces[static_cast<std::size_t>(s)].cel = restart_cel(flags, count);
        // The rate becomes a time for each cel: 10 cels a second gives 0.1.
        ecs.emplace_component<components::surface_material>(animation, s, 1.0 / fps, flags);
        ecs.emplace_component<components::surface_animation>(animation, s);
    }
    return animation;
}

// When several animations run on the surface, the first in the pool's order is returned.
utility::entity_id animation_presenter::get_surface_anim(surface_ref surface) {
    for (auto const& entry : model->ecs.get_pool<components::surface_animation>()) {
        if (entry.value.surface == surface.index) {
            return entry.entity;
        }
    }
    return -1;
}

// Stops whole animations, not just their part on this surface: one made by material_anim ends on
// its other surfaces too.
void animation_presenter::stop_surface_anim(surface_ref surface) {
    // Over a copy of the entities: stopping erases components of the pool.
    std::vector<utility::entity_id> stopped;
    for (auto const& entry : model->ecs.get_pool<components::surface_animation>()) {
        // Drops only neighbouring repeats. A later repeat does no harm, because stop_anim ignores
        // an id that no longer holds an animation.
        if (entry.value.surface == surface.index && (stopped.empty() || stopped.back() != entry.entity)) {
            stopped.push_back(entry.entity);
        }
    }
    for (utility::entity_id const animation : stopped) {
        stop_anim(animation);
    }
}

int animation_presenter::get_surface_cel(surface_ref surface) {
    return surface.surface.cel;
}

bool animation_presenter::set_surface_cel(surface_ref surface, int cel) {
    // Checked against the material that the surface shows now.
    int const count = level_material_cels(model->level, surface.surface.material);
    // With 4 cels, 0 to 3 are accepted. A count of 0 refuses every cel.
    if (cel < 0 || cel >= count) {
        return false;
    }
    surface.surface.cel = cel;
    return true;
}

// Steps the cels of a single surface. The cel count comes from the material in the level data,
// while set_surface_cel uses the one now shown.
utility::entity_id animation_presenter::surface_anim(surface_ref surface, float fps, anim_flags flags) {
    // No entity for a surface without cels to step, rather than one that
    // holds nothing and lives to the end of the level.
    int const count = level_material_cels(model->level, file_material(*model, surface));
    if (count == 0) {
        return -1;
    }
    auto& ecs = model->ecs;
    utility::entity_id const animation = ecs.make_entity();
    surface.surface.cel = restart_cel(flags, count);
    ecs.emplace_component<components::surface_material>(animation, surface.index, 1.0 / fps, flags);
    ecs.emplace_component<components::surface_animation>(animation, surface.index);
    return animation;
}

// The entity gets no surface_animation, so the surface lookups never find it; it is stopped by its
// id.
utility::entity_id animation_presenter::slide_ceiling_sky(float u, float v) {
    if (!std::isfinite(u) || !std::isfinite(v)) {
        return -1;
    }
    auto& ecs = model->ecs;
    utility::entity_id const animation = ecs.make_entity();
    ecs.emplace_component<components::slide_ceiling_sky>(animation, vector2(u, v));
    return animation;
}

utility::entity_id animation_presenter::slide_surface(surface_ref surface, vector const& velocity) {
    // The velocity becomes the surface's thrust, which moves things.
    if (!finite(velocity)) {
        return -1;
    }
    // All-zero bases are accepted here: the entity is still made and keeps its velocity.
    slide_bases const bases = make_slide_bases(model->level, surface.surface);
    auto& ecs = model->ecs;
    utility::entity_id const animation = ecs.make_entity();
    ecs.emplace_component<components::slide_surface>(animation, surface.index, velocity, bases.sb0, bases.sb1,
                                                     bases.tb0, bases.tb1);
    ecs.emplace_component<components::surface_animation>(animation, surface.index);
    return animation;
}

void animation_presenter::stop_anim(utility::entity_id animation) {
    // A thing, a sound or a free id is not ours to erase.
    if (!is_animation(animation)) {
        return;
    }
    auto& ecs = model->ecs;
    // Fired while the components still exist, so that a handler can look at the animation that is
    // ending.
    ecs.bus.fire_event(events::stop_animation(animation));
    // A handler may have stopped it already.
    if (is_animation(animation)) {
        ecs.erase_entity(animation);
    }
}

utility::entity_id animation_presenter::surface_light_anim(surface_ref surface, float start, float end,
                                                           float time) {
    if (!std::isfinite(start) || !std::isfinite(end)) {
        return -1;
    }
    // The surface takes the starting light at once, without waiting for the first update.
    surface.surface.extra_light = start;
    auto& ecs = model->ecs;
    utility::entity_id const animation = ecs.make_entity();
    ecs.emplace_component<components::surface_light>(animation, surface.index, start, end, time);
    ecs.emplace_component<components::surface_animation>(animation, surface.index);
    return animation;
}

namespace {

// The velocity of "slidesurface" and "slidewall": the direction made of
// length 1, times the speed; a direction of no length slides at rest.
utility::entity_id slide(animation_presenter& a, surface_ref surface, animation_presenter::vector direction,
                         float speed) {
    float const length = math::length(direction);
    // Direction (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8); at speed 2 the velocity is (1.2,
    // 0, 1.6). The test also turns a NaN length into a zero direction. An infinite speed gives a
    // velocity that is not finite, which slide_surface refuses with -1.
    animation_presenter::vector const unit =
        length > 0.0f ? direction / length : animation_presenter::vector();
    return a.slide_surface(surface, unit * speed);
}

// "setwallcel" answers 1, or -1 when it refuses the cel.
int set_wall_cel(animation_presenter& a, surface_ref surface, int cel) {
    return a.set_surface_cel(surface, cel) ? 1 : -1;
}

} // namespace

// Binds each script name to a method or to one of the helpers above. The lambda tells the
// registrar how to get from a level's presenter to its animations. "slidesurface" and "slidewall"
// are two names for the same function.
void animation_presenter::register_verbs(cog::verbs::verb_table& verbs, level_state& state) {
    using a = animation_presenter;
    verb_registrar<a>(verbs, state, [](level_presenter& p) -> a& { return p.get_animations(); })
        .add<&a::material_anim>("materialanim")
        .add<&a::get_surface_anim>("getsurfaceanim")
        .add<&a::stop_surface_anim>("stopsurfaceanim")
        .add<&a::get_surface_cel>("getwallcel")
        .add<&set_wall_cel>("setwallcel")
        .add<&a::surface_anim>("surfaceanim")
        .add<&a::slide_ceiling_sky>("slideceilingsky")
        .add<&slide>("slidesurface")
        .add<&slide>("slidewall")
        .add<&a::stop_anim>("stopanim")
        .add<&a::surface_light_anim>("surfacelightanim");
}

} // namespace tolm::game::world::animations
