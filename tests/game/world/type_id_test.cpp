/*
 * Pins the type_id of the world's events and components to fixed numbers and checks that no two in
 * the same list are equal. The first two tests build a table of names, actual ids and expected
 * ids, compare each pair and collect the ids in a set whose size must match the table. The last
 * test uses an event bus with three event types to show what the ids serve: an event reaches the
 * handler added for its own type. The tests share no state and can run in any order.
 */
#include "base/events/destroyed.hpp"
#include "base/events/print.hpp"
#include "base/utility/event_bus.hpp"
#include "game/world/animations/components/slide_ceiling_sky.hpp"
#include "game/world/animations/components/slide_surface.hpp"
#include "game/world/animations/components/surface_animation.hpp"
#include "game/world/animations/components/surface_light.hpp"
#include "game/world/animations/components/surface_material.hpp"
#include "game/world/animations/events/stop_animation.hpp"
#include "game/world/components/class_sounds.hpp"
#include "game/world/components/markers.hpp"
#include "game/world/components/puppet_animations.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/events/animation_marker.hpp"
#include "game/world/events/armed_mode_changed.hpp"
#include "game/world/events/class_sound.hpp"
#include "game/world/events/jumped.hpp"
#include "game/world/events/killed.hpp"
#include "game/world/events/landed.hpp"
#include "game/world/events/standing_material_changed.hpp"
#include "game/world/events/taken.hpp"
#include "game/world/events/thing_created.hpp"
#include "game/world/events/touched_surface.hpp"
#include "game/world/events/touched_thing.hpp"
#include "game/world/sounds/components/foley.hpp"
#include "game/world/sounds/components/sound.hpp"
#include "game/world/sounds/components/stop_when_destroyed.hpp"
#include "game/world/sounds/components/thing_sound.hpp"
#include "game/world/sounds/components/voice.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

namespace events = tolm::game::world::events;
namespace components = tolm::game::world::components;
namespace anim = tolm::game::world::animations;
namespace sound = tolm::game::world::sounds::components;

// One type to check. The name serves failure messages only, and the id is read from the type
// itself, so a renamed or changed type shows up against the fixed number beside it.
struct row {
    std::string name;
    std::uint32_t id;
    // Written out as a literal and not computed, so that a change in how ids are formed makes the
    // test fail instead of moving along with it.
    std::uint32_t expected;
};

// Covers the world's events along with stop_animation from the animations and destroyed and print
// from the base. A new event is covered once it has a row here.
TEST(type_ids, every_world_event_has_its_own_id) {
    std::vector<row> const rows = {
        {"animation_marker", events::animation_marker::type_id, 0x35279179},
        {"armed_mode_changed", events::armed_mode_changed::type_id, 0x66308f82},
        {"class_sound", events::class_sound::type_id, 0x35a3afc7},
        {"jumped", events::jumped::type_id, 0xe4846088},
        {"killed", events::killed::type_id, 0x1d2ab2bc},
        {"landed", events::landed::type_id, 0x087a84f9},
        {"standing_material_changed", events::standing_material_changed::type_id, 0x1fbaa5d3},
        {"taken", events::taken::type_id, 0x95a68a2d},
        {"thing_created", events::thing_created::type_id, 0xea1fb598},
        {"touched_surface", events::touched_surface::type_id, 0x2c6144e5},
        {"touched_thing", events::touched_thing::type_id, 0xbb3688ac},
        {"stop_animation", anim::events::stop_animation::type_id, 0x0179674f},
        {"destroyed", tolm::events::destroyed::type_id, 0x16e7f704},
        {"print", tolm::events::print::type_id, 0x0606c838},
    };
    // A set drops duplicates: if two of the 14 rows had the same id it would hold 13 entries, and
    // the size comparison after the loop would fail.
    std::set<std::uint32_t> distinct;
    for (auto const& r : rows) {
        // An expectation and not an assertion, so that one wrong id does not hide the others; the
        // name tells which row failed.
        EXPECT_EQ(r.id, r.expected) << r.name;
        distinct.insert(r.id);
    }
    EXPECT_EQ(distinct.size(), rows.size());
}

// The same two checks for components: the plain thing, its marker types, sounds and animations.
// Several of these names are close, such as sound and thing_sound, and each still needs an id of
// its own.
TEST(type_ids, every_world_component_type_has_its_own_id) {
    std::vector<row> const rows = {
        {"thing", components::thing::type_id, 0x4916cda7},
        {"actor", components::actor::type_id, 0x80f1359d},
        {"character", components::character::type_id, 0xe561808c},
        {"player", components::player::type_id, 0x51219735},
        {"item", components::item::type_id, 0xf1fbfe06},
        {"weapon", components::weapon::type_id, 0xd914c416},
        {"class_sounds", components::class_sounds::type_id, 0x3458bdbf},
        {"puppet_animations", components::puppet_animations::type_id, 0x0c30005b},
        {"surface_animation", anim::components::surface_animation::type_id, 0xc9401e2d},
        {"surface_material", anim::components::surface_material::type_id, 0xbd39555f},
        {"surface_light", anim::components::surface_light::type_id, 0xdb57d28d},
        {"slide_surface", anim::components::slide_surface::type_id, 0xcffa5683},
        {"slide_ceiling_sky", anim::components::slide_ceiling_sky::type_id, 0x222d7bf6},
        {"sound", sound::sound::type_id, 0x03407085},
        {"thing_sound", sound::thing_sound::type_id, 0x51dc2a7c},
        {"foley", sound::foley::type_id, 0xe4179d74},
        {"voice", sound::voice::type_id, 0x04a81d05},
        {"stop_when_destroyed", sound::stop_when_destroyed::type_id, 0x4e110d64},
    };
    // A separate set, so components are compared with components and not with the events above.
    std::set<std::uint32_t> distinct;
    for (auto const& r : rows) {
        EXPECT_EQ(r.id, r.expected) << r.name;
        distinct.insert(r.id);
    }
    // Guards against a row copied with both its type and its number unchanged, which would pass
    // every comparison in the loop.
    EXPECT_EQ(distinct.size(), rows.size());
}

TEST(type_ids, an_event_reaches_its_own_handlers_only) {
    tolm::utility::event_bus bus;
    std::vector<std::string> seen;
    // Handlers are added in the order jumped, landed, killed, which differs on purpose from the
    // order of firing below.
    bus.add_handler<events::jumped>(
        [&](events::jumped& e) { seen.push_back("jumped " + std::to_string(e.thing)); });
    bus.add_handler<events::landed>(
        [&](events::landed& e) { seen.push_back("landed " + std::to_string(e.thing)); });
    // Killed carries two ids; the test fires it with 4 and 5 so that a swap of victim and killer
    // would change the text.
    bus.add_handler<events::killed>([&](events::killed& e) {
        seen.push_back("killed " + std::to_string(e.thing) + " by " + std::to_string(e.killer));
    });
    bus.fire_event(events::landed(3));
    bus.fire_event(events::killed(4, 5));
    bus.fire_event(events::jumped(6));
    // The list follows the order of firing, so each handler ran within its own fire_event call.
    // Its three entries also show that no handler was called for another's event.
    EXPECT_EQ(seen, (std::vector<std::string>{"landed 3", "killed 4 by 5", "jumped 6"}));
}

} // namespace
