/*
 * Marks item things with a component when they are created and lets a player take each one once. A
 * taken event sends the item's cogs a message and then asks the presenter to destroy the item,
 * while a set of ids blocks repeats until the destroyed event arrives.
 */
#include "game/world/aspects/item_controller_aspect.hpp"

#include "base/events/destroyed.hpp"
#include "cog/message_id.hpp"
#include "cog/vm/value.hpp"
#include "game/world/events/taken.hpp"
#include "game/world/events/thing_created.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/scripts/script_presenter.hpp"

namespace tolm::game::world::aspects {

namespace {

using cog::vm::value;
using flags::message_type;

} // namespace

item_controller_aspect::item_controller_aspect(utility::component_system& cs, level_presenter& presenter)
    : inner_join_aspect(cs), presenter(presenter) {
    cs.bus.add_handler<events::thing_created>([this](events::thing_created& e) {
        if (e.tpl.type == flags::thing_type::item) {
            this->cs.emplace_component<components::item>(e.thing);
        }
    });
    cs.bus.add_handler<events::taken>([this](events::taken& e) { on_taken(e.item, e.taker); });
    // The id may be handed out again: the new thing can be taken.
    cs.bus.add_handler<tolm::events::destroyed>([this](tolm::events::destroyed& e) { taken.erase(e.entity); });
}

void item_controller_aspect::on_taken(utility::entity_id item, utility::entity_id taker) {
    auto const* const t = presenter.get_model().find_thing(taker);
    // The insert stands last on purpose: a take refused because the taker is no player or the item
    // is missing must not mark the item, or a later valid take would fail.
    if (t == nullptr || t->type != flags::thing_type::player || presenter.get_model().find_thing(item) == nullptr ||
        !taken.insert(item).second) {
        return;
    }
    presenter.get_scripts().send_message_to_linked(cog::message_id::taken, item, message_type::thing, taker,
                                                   message_type::thing, value(0), value(0), value(0), value(0));
    // Comes after the message, so the item has not yet been given up when its cogs are told who
    // took it.
    presenter.destroy_thing(item);
}

} // namespace tolm::game::world::aspects
