/*
 * Drives a surface from its slide_surface component and clears the thrust when a stop_animation
 * event names the slide's entity. Thrust is overwritten by every update, while the texture offset
 * accumulates in the surface. The event has to arrive before the entity is erased, since the
 * handler finds the surface through the component.
 */
#include "game/world/animations/aspects/update_slide_surface_aspect.hpp"

#include "game/world/animations/events/stop_animation.hpp"
#include "game/world/level_model.hpp"

namespace tolm::game::world::animations::aspects {

update_slide_surface_aspect::update_slide_surface_aspect(utility::component_system& cs, level_model& model)
    : inner_join_aspect(cs), model(model) {
    cs.bus.add_handler<events::stop_animation>([this](events::stop_animation& stopped) {
        for (auto const& entry : this->cs.find_component<components::slide_surface>(stopped.entity)) {
            if (world::surface* const surface = this->model.find_surface(entry.value.surface)) {
                surface->thrust = math::vector<3, float>();
            }
        }
    });
}

void update_slide_surface_aspect::update(utility::time const& time, utility::entity_id,
                                         components::slide_surface& slide) {
    world::surface* const surface = model.find_surface(slide.surface);
    if (surface == nullptr) {
        return;
    }
    surface->thrust = slide.direction * 0.1f;
    auto const f = static_cast<float>(time.get_elapsed_seconds() * 0.1);
    // Each dot product weighs one texture vector. With direction (10, 0, 0), sb0 (1, 0, 0), tb0
    // (0.5, 0) and sb1 at right angles to direction, one second adds 0.1 * 0.5 * 10 = 0.5 to the
    // first coordinate.
    surface->texture_offset += f * (slide.tb0 * math::dot(slide.direction, slide.sb0) +
                                    slide.tb1 * math::dot(slide.direction, slide.sb1));
}

} // namespace tolm::game::world::animations::aspects
