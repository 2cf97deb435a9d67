/*
 * Keeps the lifetime of things and turns touch events into cog messages. Each update adds the
 * step's time to the thing's age and asks the level presenter to destroy it once a positive timer
 * is reached. Touches arrive apart from that, through the two bus handlers set up in the
 * constructor, and go on to the script presenter.
 */
#include "game/world/aspects/thing_controller_aspect.hpp"

#include "cog/message_id.hpp"
#include "cog/vm/value.hpp"
#include "game/world/events/touched_surface.hpp"
#include "game/world/events/touched_thing.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/scripts/script_presenter.hpp"

namespace tolm::game::world::aspects {

namespace {

using cog::vm::value;
using flags::message_type;

} // namespace

thing_controller_aspect::thing_controller_aspect(utility::component_system& cs, level_presenter& presenter)
    : inner_join_aspect(cs), presenter(presenter) {
    // The handlers hold a pointer to this aspect, so it must live as long as the bus can call
    // them.
    cs.bus.add_handler<events::touched_surface>(
        [this](events::touched_surface& e) { on_touched_surface(e.thing, e.surface); });
    cs.bus.add_handler<events::touched_thing>(
        [this](events::touched_thing& e) { on_touched_thing(e.thing, e.other); });
}

void thing_controller_aspect::update(utility::time const& time, utility::entity_id id, components::thing& thing) {
    // Age grows before the test: with timer 2.0 and age 1.95, a step of 0.1 gives 2.05 and the
    // thing is queued in this same step. A timer of zero or less means no time limit.
    thing.age += static_cast<float>(time.get_elapsed_seconds());
    // Queued only: the thing stays until the end of the step.
    if (thing.timer > 0.0f && thing.age >= thing.timer) {
        presenter.destroy_thing(id);
    }
}

void thing_controller_aspect::on_touched_surface(utility::entity_id thing, int surface) {
    presenter.get_scripts().send_message_to_linked(cog::message_id::touched, surface, message_type::surface,
                                                   thing, message_type::thing, value(0), value(0), value(0),
                                                   value(0));
}

void thing_controller_aspect::on_touched_thing(utility::entity_id thing, utility::entity_id other) {
    presenter.get_scripts().send_message_to_linked(cog::message_id::touched, thing, message_type::thing,
                                                   other, message_type::thing, value(0), value(0), value(0),
                                                   value(0));
}

} // namespace tolm::game::world::aspects
