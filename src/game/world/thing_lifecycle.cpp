// Creating, placing, moving and destroying things.
#include "game/content/assets/model.hpp"
#include "game/content/assets/script.hpp"
#include "game/content/loaders/ascii_case.hpp"
#include "game/level_state.hpp"
#include "game/world/camera/camera_presenter.hpp"
#include "game/world/events/thing_created.hpp"
#include "game/world/inventory/inventory_presenter.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/scripts/script_presenter.hpp"

namespace tolm::game::world {

namespace {

using flags::message_type;

// Fills the four value arguments of the sector and surface messages below, which carry no data
// beyond the two ids.
cog::vm::value const zero(0);

// What a placed player leaves in its place when the level has no template
// "none" (a level without templates section).
content::assets::thing_template const default_template{};

} // namespace

// The other overloads end here. The sector is not checked: if the model has no such sector, the
// thing is still created but stands in no sector's set. Callers that need a valid sector check it
// first, as the index overload does.
int level_presenter::create_thing(content::assets::thing_template const& tpl, unsigned int sector,
                                  vector const& position, quaternion const& orient) {
    int const id = model->ecs.make_entity();
    auto& t = model->ecs.emplace_component<components::thing>(id, tpl);
    t.object_data.thing = id;
    t.sector = static_cast<int>(sector);
    if (auto* const things = model->find_sector_things(t.sector)) {
        things->insert(id);
    }
    t.position = position;
    t.orient = orient;
    // Fired after the sector, position and orientation are set, so that handlers meet a thing
    // already in place.
    bus->fire_event(events::thing_created(id, tpl));
    if (tpl.cog != nullptr) {
        scripts->create_global_cog_instance(tpl.cog->compiled, *content, state.compiler);
    }
    return id;
}

// Both lookups come before anything is created, so a bad template index or sector gives -1 and
// leaves the world unchanged.
int level_presenter::create_thing(int index, unsigned int sector, vector const& position,
                                  quaternion const& orient) {
    auto const* const tpl = model->find_template(index);
    if (tpl == nullptr || model->find_sector(static_cast<int>(sector)) == nullptr) {
        return -1;
    }
    return create_thing(*tpl, sector, position, orient);
}

// The name is lowered before the lookup, so "None" finds the entry "none". The entry holds a
// template index, which goes through the index overload and its sector check.
int level_presenter::create_thing(std::string const& name, unsigned int sector, vector const& position,
                                  quaternion const& orient) {
    auto const& map = place.level.template_map;
    auto const found = map.find(content::loaders::to_lower_ascii(name));
    if (found == map.end()) {
        return -1;
    }
    return create_thing(found->second, sector, position, orient);
}

// Creates the thing exactly at the other one, then shifts it by its model's insert offset. The
// shift goes through adjust_thing_pos, so an offset that reaches through an adjoin also changes
// the sector and sends the crossing messages. The offset is not turned by the orientation.
int level_presenter::create_thing_at_thing(int index, int other) {
    auto const* const tpl = model->find_template(index);
    auto const* const at = model->find_thing(other);
    if (tpl == nullptr || at == nullptr) {
        return -1;
    }
    int const id = create_thing(*tpl, static_cast<unsigned int>(at->sector), at->position, at->orient);

    auto& created = model->get_thing(id);
    vector offset{};
    if (created.model3d != nullptr) {
        offset = created.model3d->insert_offset;
        adjust_thing_pos(id, created.position + offset);
    }
    // Looked up again: the messages of the move ran scripts.
    auto const& frames = model->get_thing(other).frames;
    // The other thing's frames go after those the new thing already has, shifted by the same
    // offset: with an offset of (0, 0, 0.1), a frame at (1, 2, 0) is added as (1, 2, 0.1).
    auto& appended = model->get_thing(id).frames;
    for (auto const& [frame_position, frame_orientation] : frames) {
        appended.emplace_back(frame_position + offset, frame_orientation);
    }
    return id;
}

// The order matters. The dummy instances come first, one for each level cog, because creating
// things can already add global instances and fire messages. The level's own cogs are instantiated
// last, when the things and the local player exist.
void level_presenter::initialize_world() {
    auto const& level = place.level;
    scripts->create_level_dummy_instances(static_cast<unsigned int>(level.cogs.size()));

    auto const none = level.template_map.find("none");
    auto const& stand_in = none != level.template_map.end()
                               ? level.templates[static_cast<std::size_t>(none->second)]
                               : default_template;
    for (auto const& placed : level.things) {
        auto const sector = static_cast<unsigned int>(placed.sector);
        if (placed.type == flags::thing_type::player) {
            // The list keeps pointers into the level's things, so those must stay where they are
            // while player starts are in use.
            model->player_starts.push_back(&placed);
            create_thing(stand_in, sector, placed.position, placed.orient);
        } else {
            create_thing(placed, sector, placed.position, placed.orient);
        }
    }

    // A level without a player start runs without a local player (-1); every
    // user of the player checks for one.
    model->current_player_start = 0;
    if (!model->player_starts.empty()) {
        auto const& first = *model->player_starts.front();
        model->local_player =
            create_thing(first, static_cast<unsigned int>(first.sector), first.position, first.orient);
    }
    camera->set_camera_focus(0, model->local_player);
    camera->set_camera_focus(1, model->local_player);

    for (auto const& [number, bin] : model->inventory_model.inventory.bins) {
        if (bin.cog != nullptr) {
            scripts->create_global_cog_instance(bin.cog->compiled, *content, state.compiler);
        }
    }
    // An entry without a script is skipped but keeps its index: with scripts at 0 and 2 and none
    // at 1, instances are created for 0 and 2.
    for (std::size_t i = 0; i < level.cogs.size(); ++i) {
        auto const& [script, values] = level.cogs[i];
        if (script != nullptr) {
            scripts->create_level_cog_instance(static_cast<int>(i), script->compiled, *content,
                                               state.compiler, values);
        }
    }
}

// Moves a thing along a straight line and works out its new sector from the adjoins crossed, with
// messages. The old position must be saved before the write, as it is where that line starts.
void level_presenter::adjust_thing_pos(int id, vector const& position) {
    auto* const t = model->find_thing(id);
    if (t == nullptr) {
        return;
    }
    vector const old = t->position;
    t->position = position;
    update_thing_sector(id, *t, old);
}

// Puts a thing straight into a sector the caller names. No path is traced and no crossed, exited
// or entered message is sent. An unknown sector leaves the thing untouched.
void level_presenter::set_thing_pos(int id, vector const& position, quaternion const& orient, int sector) {
    auto* const t = model->find_thing(id);
    if (t == nullptr || model->find_sector(sector) == nullptr) {
        return;
    }
    t->position = position;
    t->orient = orient;
    move_to_sector(id, *t, sector);
}

// Each path entry pairs a sector with the surface through which the path leaves it. For sectors 3,
// 4, 5 by surfaces a and b the messages run: crossed a, exited 3, entered 4, crossed b, exited 4,
// entered 5. The thing is relinked between each exited and entered, so handlers of entered find it
// in the new sector.
void level_presenter::update_thing_sector(int id, components::thing& t, vector const& old_position) {
    auto const* const start = model->find_sector(t.sector);
    if (start == nullptr) {
        return;
    }
    physics::segment_adjoin_path({old_position, t.position}, *model, *start, adjoin_path);
    // A path that ends where it began sends nothing. This also means that the walk below has at
    // least two entries.
    if (adjoin_path.back().first == t.sector) {
        return;
    }
    // Checked before the first message, so a path through an unknown sector leaves the thing in
    // its old sector rather than halfway.
    for (auto const& [sector, surface] : adjoin_path) {
        if (model->find_sector(sector) == nullptr) {
            return;
        }
    }

    // The handlers of these messages may move other things, which refills
    // adjoin_path: the walk goes over a copy. Only linked sectors and
    // surfaces hear anything (send_message_to_linked checks).
    physics::adjoin_path const path = adjoin_path;
    send_surface_message(cog::message_id::crossed, path.front().second, id);
    // Covers the sectors in between. The last entry is left to the lines after the loop, as its
    // surface is not crossed; a path of two entries skips the loop.
    for (std::size_t k = 1; k + 1 < path.size(); ++k) {
        send_sector_message(cog::message_id::exited, t.sector, id);
        move_to_sector(id, t, path[k].first);
        send_sector_message(cog::message_id::entered, t.sector, id);
        send_surface_message(cog::message_id::crossed, path[k].second, id);
    }
    send_sector_message(cog::message_id::exited, t.sector, id);
    move_to_sector(id, t, path.back().first);
    send_sector_message(cog::message_id::entered, t.sector, id);
}

// Keeps t.sector and the sectors' sets in step. The erase must come before the assignment, since
// it finds the old set through t.sector.
void level_presenter::move_to_sector(int id, components::thing& t, int sector) {
    if (auto* const things = model->find_sector_things(t.sector)) {
        things->erase(id);
    }
    t.sector = sector;
    if (auto* const things = model->find_sector_things(sector)) {
        things->insert(id);
    }
}

void level_presenter::send_sector_message(cog::message_id message, int sector, int thing) {
    scripts->send_message_to_linked(message, sector, message_type::sector, thing, message_type::thing, zero,
                                    zero, zero, zero);
}

void level_presenter::send_surface_message(cog::message_id message, int surface, int thing) {
    scripts->send_message_to_linked(message, surface, message_type::surface, thing, message_type::thing, zero,
                                    zero, zero, zero);
}

// Replaces the whole flag set with 0x4 instead of adding the bit, and records where the target
// stands at this moment.
void level_presenter::attach_thing_to_thing(int thing, int other) {
    auto* const t = model->find_thing(thing);
    auto const* const target = model->find_thing(other);
    if (t == nullptr || target == nullptr) {
        return;
    }
    t->attach_flags = 0x4;
    t->attached_thing = other;
    t->attached_thing_position = target->position;
}

// Clears the flags but keeps attached_thing, so get_thing_parent still gives the former target.
void level_presenter::detach_thing(int thing) {
    if (auto* const t = model->find_thing(thing)) {
        t->attach_flags = 0;
    }
}

// Queues the id without removing anything, so a script can destroy a thing while a move or message
// walk is still using it.
void level_presenter::destroy_thing(int thing) {
    things_to_destroy.insert(thing);
}

// The entity is erased last, because the steps before it still need its sector and its id.
void level_presenter::real_destroy_thing(int id) {
    // A queued id that names no thing (-1, one destroyed meanwhile, a sound
    // or animation entity) is passed over.
    auto const* const t = model->find_thing(id);
    if (t == nullptr) {
        return;
    }
    if (auto* const things = model->find_sector_things(t->sector)) {
        things->erase(id);
    }
    for (auto& entry : model->ecs.get_pool<components::thing>()) {
        if (entry.value.parent_thing == id) {
            entry.value.parent_thing = -1;
        }
        // Nothing stays attached to a thing that is gone (its id is reused).
        if (entry.value.attached_thing == id && (entry.value.attach_flags & (0x2 | 0x4)) != 0) {
            // Other attach bits survive: 0xC becomes 0x8.
            entry.value.attach_flags &= ~(0x2 | 0x4);
            entry.value.attached_thing = -1;
        }
    }
    keys->expunge_thing_animations(id);
    inventory->forget_player(id);
    scripts->forget_waits_for(id);
    model->ecs.erase_entity(id);
}

} // namespace tolm::game::world
