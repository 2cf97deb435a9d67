#include "game/world/animations/animation_presenter.hpp"

#include "game/world/animations/aspects/update_slide_ceiling_sky_aspect.hpp"
#include "game/world/animations/aspects/update_slide_surface_aspect.hpp"
#include "game/world/animations/aspects/update_surface_light_aspect.hpp"
#include "game/world/animations/aspects/update_surface_material_aspect.hpp"
#include "game/world/verb_registrar.hpp"

#include <cmath>

namespace tolm::game::world::animations {

void animation_presenter::start(level_model& started) {
    model = &started;
    auto& ecs = model->ecs;
    ecs.emplace_aspect<aspects::update_surface_material_aspect>(*model);
    ecs.emplace_aspect<aspects::update_slide_ceiling_sky_aspect>(*model);
    ecs.emplace_aspect<aspects::update_slide_surface_aspect>(*model);
    ecs.emplace_aspect<aspects::update_surface_light_aspect>(*model);
}

// Not built yet (see verb_registration.cpp).
int animation_presenter::material_anim(int, float, int) {
    return -1;
}
utility::entity_id animation_presenter::get_surface_anim(int) {
    return -1;
}
void animation_presenter::stop_surface_anim(int) {}
int animation_presenter::get_surface_cel(int) {
    return -1;
}
void animation_presenter::set_surface_cel(int, int) {}
utility::entity_id animation_presenter::surface_anim(int, float, int) {
    return -1;
}
utility::entity_id animation_presenter::slide_ceiling_sky(float, float) {
    return -1;
}
utility::entity_id animation_presenter::slide_surface(int, vector const&) {
    return -1;
}
void animation_presenter::stop_anim(utility::entity_id) {}
utility::entity_id animation_presenter::surface_light_anim(int, float, float, float) {
    return -1;
}

namespace {

// The velocity of "slidesurface" and "slidewall": the direction made of
// length 1, times the speed.
utility::entity_id slide(animation_presenter& a, int surface, animation_presenter::vector const& direction,
                         float speed) {
    float const length = math::length(direction);
    animation_presenter::vector const unit =
        length > 0.0f ? direction / length : animation_presenter::vector();
    return a.slide_surface(surface, unit * speed);
}

// "setwallcel" answers 1.
int set_wall_cel(animation_presenter& a, int surface, int cel) {
    a.set_surface_cel(surface, cel);
    return 1;
}

} // namespace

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
