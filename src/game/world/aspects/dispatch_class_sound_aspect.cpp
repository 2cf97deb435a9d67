/*
 * Picks a sound subclass for world events and plays it on the thing concerned. Bus handlers do
 * most of the work: each goes through each_class, which drops things without a sound class, and
 * then plays a fixed subclass or looks one up by the standing material. That material is state
 * kept in the component and refreshed by its own event, so jumps, landings and steps depend on
 * what was announced before them. Create sounds are the exception: their things are gathered in a
 * list that update empties.
 */
#include "game/world/aspects/dispatch_class_sound_aspect.hpp"

#include "game/world/events/animation_marker.hpp"
#include "game/world/events/class_sound.hpp"
#include "game/world/events/jumped.hpp"
#include "game/world/events/killed.hpp"
#include "game/world/events/landed.hpp"
#include "game/world/events/standing_material_changed.hpp"
#include "game/world/events/thing_created.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/sounds/sound_presenter.hpp"

#include <algorithm>

namespace tolm::game::world::aspects {

namespace {

using s = flags::sound_subclass_type;
using flags::key_marker_type;
using flags::standing_material_type;

} // namespace

// By material: none, hard, earth, metal, puddle, water, deep water.
material_map const character_left_walk_map{std::nullopt,   s::lwalkhard,  s::lwalkearth, s::lwalkmetal,
                                           s::lwalkpuddle, s::lwalkwater, s::lwalkwater};
material_map const character_right_walk_map{std::nullopt,   s::rwalkhard,  s::rwalkearth, s::rwalkmetal,
                                            s::rwalkpuddle, s::rwalkwater, s::rwalkwater};
material_map const character_left_run_map{std::nullopt,  s::lrunhard,  s::lrunearth, s::lrunmetal,
                                          s::lrunpuddle, s::lrunwater, s::lrunwater};
material_map const character_right_run_map{std::nullopt,  s::rrunhard,  s::rrunearth, s::rrunmetal,
                                           s::rrunpuddle, s::rrunwater, s::rrunwater};
material_map const character_land_map{std::nullopt,  s::landhard,  s::landearth, s::landmetal,
                                      s::landpuddle, s::landwater, s::landwater};
// Puddle, water and deep water share one jump sound, whereas the landing map has a separate one
// for puddles.
material_map const character_jump_map{std::nullopt, s::jump,      s::jumpearth, s::jumpmetal,
                                      s::jumpwater, s::jumpwater, s::jumpwater};

dispatch_class_sound_aspect::dispatch_class_sound_aspect(utility::component_system& cs,
                                                         level_presenter& presenter)
    : inner_join_aspect(cs), presenter(presenter) {
    auto& bus = cs.bus;
    bus.add_handler<events::thing_created>([this](events::thing_created& e) {
        if (e.tpl.soundclass == nullptr) {
            return;
        }
        // The material starts as none, so steps, jumps and landings stay silent until a
        // standing_material_changed event arrives for the thing.
        this->cs.emplace_component<components::class_sounds>(e.thing, *e.tpl.soundclass,
                                                             standing_material_type::none);
        // An id made again in one step (destroyed, then handed out anew)
        // names one thing, which sounds once.
        if (std::find(created.begin(), created.end(), e.thing) == created.end()) {
            created.push_back(e.thing);
        }
    });
    bus.add_handler<events::standing_material_changed>([this](events::standing_material_changed& e) {
        // Stores the material without playing anything; later markers, jumps and landings read it,
        // so whoever fires those events must send the matching material first.
        each_class(e.thing, [&](components::class_sounds& c) { c.standing_material = e.material; });
    });
    bus.add_handler<events::class_sound>([this](events::class_sound& e) {
        each_class(e.thing, [&](components::class_sounds&) { play(e.thing, e.subclass); });
    });
    bus.add_handler<events::animation_marker>([this](events::animation_marker& e) {
        each_class(e.thing,
                   [&](components::class_sounds& c) { handle_animation_marker(e.thing, c, e.marker); });
    });
    bus.add_handler<events::jumped>([this](events::jumped& e) {
        each_class(e.thing, [&](components::class_sounds& c) {
            // Uses the material as it stands when the event arrives. The character controller
            // fires jumped before it announces none, so the ground just left is still known here.
            dispatch_from_map(character_jump_map, e.thing, c.standing_material);
        });
    });
    bus.add_handler<events::landed>([this](events::landed& e) {
        each_class(e.thing, [&](components::class_sounds& c) {
            dispatch_from_map(character_land_map, e.thing, c.standing_material);
        });
    });
    bus.add_handler<events::killed>([this](events::killed& e) {
        each_class(e.thing, [&](components::class_sounds&) {
            play(e.thing, random.draw() < 0.5L ? s::death1 : s::death2);
        });
    });
}

void dispatch_class_sound_aspect::update(utility::time) {
    // By index: nothing that playing does creates things, but the list is
    // read against its live size all the same.
    for (std::size_t i = 0; i < created.size(); ++i) {
        // Copied rather than referenced, because an addition to the list could move its storage
        // while the sound is being played.
        utility::entity_id const thing = created[i];
        // A thing that is gone (or whose id now names something else without
        // a sound class) plays nothing.
        if (!cs.find_component<components::class_sounds>(thing).empty()) {
            play(thing, s::create);
        }
    }
    // Emptied after the walk so that each listed thing gets its create sound in one pass and not
    // again in the next.
    created.clear();
}

void dispatch_class_sound_aspect::dispatch_from_map(material_map const& map, utility::entity_id thing,
                                                    standing_material_type material) {
    // Material metal has number 3 and picks the fourth entry, lwalkmetal in the left walk map. A
    // negative number turns into a huge index, so the size test covers both ends of the range; an
    // empty entry plays nothing.
    auto const index = static_cast<std::size_t>(material);
    if (index < map.size() && map[index].has_value()) {
        play(thing, *map[index]);
    }
}

void dispatch_class_sound_aspect::handle_animation_marker(utility::entity_id thing,
                                                          components::class_sounds& sounds,
                                                          key_marker_type marker) {
    // There is no default case: a marker not listed here is ignored, and the compiler can still
    // warn about enumerators that are missing.
    switch (marker) {
    case key_marker_type::left_walk_step:
        return dispatch_from_map(character_left_walk_map, thing, sounds.standing_material);
    case key_marker_type::right_walk_step:
        return dispatch_from_map(character_right_walk_map, thing, sounds.standing_material);
    case key_marker_type::left_run_step:
        return dispatch_from_map(character_left_run_map, thing, sounds.standing_material);
    case key_marker_type::right_run_step:
        return dispatch_from_map(character_right_run_map, thing, sounds.standing_material);
    case key_marker_type::corpse_hit:
        // The only marker whose sound does not depend on the standing material.
        return play(thing, s::corpsehit);
    }
}

template <typename F>
void dispatch_class_sound_aspect::each_class(utility::entity_id thing, F f) {
    // A thing without the component gives an empty range, so f is not called; the handlers rely on
    // this instead of testing for a sound class themselves.
    for (auto& c : cs.find_component<components::class_sounds>(thing)) {
        f(c.value);
    }
}

void dispatch_class_sound_aspect::play(utility::entity_id thing, flags::sound_subclass_type subclass) {
    presenter.get_sounds().play_sound_class(thing, subclass);
}

} // namespace tolm::game::world::aspects
