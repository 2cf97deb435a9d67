/*
 * Checks how a thing is built from a template and how components survive being written and read
 * back. The first tests construct things directly and compare their fields, with the defaults and
 * then with a template whose fields were set. The last one fills a component system, writes it to
 * memory, reads the bytes into a second system and compares the two. For that, add_hooks registers
 * a writer and a reader for each component type, and only fetches a component back for checking.
 */
#include "base/io/binary_input_stream.hpp"
#include "base/math/rotation.hpp"
#include "base/utility/component_deserializer.hpp"
#include "base/utility/component_serializer.hpp"
#include "base/utility/component_system.hpp"
#include "game/content/assets/thing_template.hpp"
#include "game/world/animations/components/slide_ceiling_sky.hpp"
#include "game/world/animations/components/slide_surface.hpp"
#include "game/world/animations/components/surface_animation.hpp"
#include "game/world/animations/components/surface_light.hpp"
#include "game/world/animations/components/surface_material.hpp"
#include "game/world/components/markers.hpp"
#include "game/world/components/thing.hpp"
#include "support/memory_binary_stream.hpp"

#include <gtest/gtest.h>

namespace {

using tolm::content::assets::thing_template;
using tolm::game::world::components::thing;
using vec3 = tolm::math::vector<3, float>;
namespace anim = tolm::game::world::animations::components;
namespace world = tolm::game::world::components;

TEST(thing_component, a_thing_of_the_default_template_has_the_defaults) {
    // The inner braces matter: with parentheses throughout, this line could be parsed as the
    // declaration of a function instead of an object.
    thing const t{thing_template{}};
    EXPECT_EQ(t.type, tolm::flags::thing_type::ghost);
    EXPECT_EQ(t.move, tolm::flags::move_type::none);
    EXPECT_EQ(t.health, 100.0f);
    EXPECT_EQ(t.maxhealth, 100.0f);
    EXPECT_EQ(t.size, 0.05f);
    EXPECT_EQ(t.movesize, 0.05f);
    EXPECT_EQ(t.height, 0.18f);
    EXPECT_EQ(t.mass, 2.0f);
    EXPECT_EQ(t.minheadpitch, -80.0f);
    EXPECT_EQ(t.maxheadpitch, 80.0f);
    EXPECT_EQ(t.orient, tolm::math::quaternion<float>());
    EXPECT_TRUE(t.frames.empty());
    // These fields refer to something by number, and 0 is a valid number, so -1 has to stand for
    // none. A field left at zero would point at the first surface, thing or cog.
    for (int id : {t.attached_surface, t.attached_thing, t.key_mix, t.capture_cog, t.parent_thing}) {
        EXPECT_EQ(id, -1);
    }
    EXPECT_EQ(t.ai_move_speed, 1.0f);
    EXPECT_EQ(t.saber_base_radius, 0.003f);
    EXPECT_EQ(t.saber_tip_radius, 0.001f);
    EXPECT_EQ(t.saber_length, 0.1f);
    EXPECT_EQ(t.timer, 0.0f);
    EXPECT_EQ(t.cog, nullptr);
    EXPECT_FALSE(t.saber_enabled || t.is_blocked || t.path_paused || t.is_moving_to_frame);
}

// Fields that the defaults test also checks get other values here, so one that the constructor
// forgot would show its default: mass would be 2 instead of 3, health 100 instead of 40. A new
// template field needs a line in both halves of this test.
TEST(thing_component, copies_every_template_field) {
    thing_template tpl;
    tpl.sector = 3;
    tpl.position = {1, 2, 3};
    tpl.actorflags = 0x11;
    tpl.angvel = {0, 90, 0};
    tpl.attach_flags = 0x2;
    tpl.collide = 1;
    tpl.creatething = 4;
    tpl.damage = 5.5f;
    tpl.damageclass = 6;
    tpl.explode = 7;
    tpl.eyeoffset = {0, 0, 0.1f};
    tpl.flags = 0x400000;
    tpl.fleshhit = 8;
    tpl.frames = {{vec3(1, 0, 0), vec3(0, 90, 0)}};
    tpl.headpitch = 9;
    tpl.health = 40;
    tpl.height = 0.5f;
    tpl.jumpspeed = 2;
    tpl.light = 0.25f;
    tpl.lightintensity = 0.75f;
    tpl.lightoffset = {1, 1, 1};
    tpl.mass = 3;
    tpl.maxheadpitch = 70;
    tpl.maxhealth = 150;
    tpl.maxlight = 0.5f;
    tpl.maxrotthrust = 100;
    tpl.maxrotvel = 110;
    tpl.maxthrust = 3;
    tpl.maxvel = 4;
    tpl.mindamage = 1;
    tpl.minheadpitch = -70;
    tpl.move = tolm::flags::move_type::path;
    tpl.movesize = 0.1f;
    tpl.orient = tolm::math::make_euler(vec3(0, 90, 0));
    tpl.physflags = 0x1;
    tpl.rotthrust = {0, 1, 0};
    tpl.size = 0.2f;
    tpl.thrust = {0, 0, 1};
    tpl.timer = 2;
    tpl.type = tolm::flags::thing_type::actor;
    tpl.typeflags = 0x8;
    tpl.vel = {0, 1, 0};

    thing const t(tpl);
    EXPECT_EQ(t.sector, 3);
    EXPECT_EQ(t.position, tpl.position);
    EXPECT_EQ(t.actorflags, 0x11);
    EXPECT_EQ(t.angvel, tpl.angvel);
    EXPECT_EQ(t.attach_flags, 0x2);
    EXPECT_EQ(t.collide, 1);
    EXPECT_EQ(t.creatething, 4);
    EXPECT_EQ(t.damage, 5.5f);
    EXPECT_EQ(t.damageclass, 6);
    EXPECT_EQ(t.explode, 7);
    EXPECT_EQ(t.eyeoffset, tpl.eyeoffset);
    // The name differs between the two types: flags in the template is thingflags in the thing.
    EXPECT_EQ(t.thingflags, 0x400000);
    EXPECT_EQ(t.fleshhit, 8);
    EXPECT_EQ(t.frames, tpl.frames);
    EXPECT_EQ(t.headpitch, 9.0f);
    EXPECT_EQ(t.health, 40.0f);
    EXPECT_EQ(t.height, 0.5f);
    EXPECT_EQ(t.jumpspeed, 2.0f);
    EXPECT_EQ(t.light, 0.25f);
    EXPECT_EQ(t.lightintensity, 0.75f);
    EXPECT_EQ(t.lightoffset, tpl.lightoffset);
    EXPECT_EQ(t.mass, 3.0f);
    EXPECT_EQ(t.maxheadpitch, 70.0f);
    EXPECT_EQ(t.maxhealth, 150.0f);
    EXPECT_EQ(t.maxlight, 0.5f);
    EXPECT_EQ(t.maxrotthrust, 100.0f);
    EXPECT_EQ(t.maxrotvel, 110.0f);
    EXPECT_EQ(t.maxthrust, 3.0f);
    EXPECT_EQ(t.maxvel, 4.0f);
    EXPECT_EQ(t.mindamage, 1.0f);
    EXPECT_EQ(t.minheadpitch, -70.0f);
    EXPECT_EQ(t.move, tolm::flags::move_type::path);
    EXPECT_EQ(t.movesize, 0.1f);
    EXPECT_EQ(t.orient, tpl.orient);
    EXPECT_EQ(t.physflags, 0x1);
    EXPECT_EQ(t.rotthrust, tpl.rotthrust);
    EXPECT_EQ(t.size, 0.2f);
    EXPECT_EQ(t.thrust, tpl.thrust);
    EXPECT_EQ(t.timer, 2.0f);
    EXPECT_EQ(t.type, tolm::flags::thing_type::actor);
    EXPECT_EQ(t.typeflags, 0x8);
    EXPECT_EQ(t.vel, tpl.vel);
}

TEST(thing_component, things_of_one_template_own_their_frames) {
    thing_template tpl;
    tpl.frames = {{vec3(1, 2, 3), vec3(0, 0, 0)}};
    thing a(tpl);
    thing const b(tpl);
    // Growing one thing's path must leave the template and its other things alone. Shared storage
    // would show here as a size of 2 in b or tpl.
    a.frames.emplace_back(vec3(4, 5, 6), vec3(0, 0, 0));
    EXPECT_EQ(a.frames.size(), 2u);
    EXPECT_EQ(b.frames.size(), 1u);
    EXPECT_EQ(tpl.frames.size(), 1u);
}

// A component travels through its own hooks: serialize, and the stream
// constructor.
template <typename T>
void add_hooks(tolm::utility::component_serializer& out, tolm::utility::component_deserializer& in) {
    // T must offer a const serialize, a static type_id and a constructor taking the
    // deserialization tag and a stream. The writer is registered by type and the reader by
    // type_id. The reader builds the component in place on the entity, so T's constructor must
    // consume just the bytes that its serialize wrote.
    out.add_serializer<T>([](T const& c, tolm::io::binary_output_stream& s) { c.serialize(s); });
    in.add_deserializer(T::type_id, [](tolm::utility::component_system& cs, tolm::utility::entity_id e,
                                       tolm::io::binary_input_stream& s) {
        cs.emplace_component<T>(e, tolm::io::deserialization_constructor, s);
    });
}

// Gives the entity's first component of type T and records a test failure if there is none. The
// reference is to the component stored in the system, so it stays usable after the local search
// result is gone.
template <typename T>
T const& only(tolm::utility::component_system& cs, tolm::utility::entity_id e) {
    auto const found = cs.find_component<T>(e);
    EXPECT_FALSE(found.empty());
    return found.begin()->value;
}

// Eleven component types take part, spread over two entities. A type added to this test needs four
// entries: its hooks, a component in source, a pool in copy and a check at the end. Entity ids are
// kept by the trip, which is why t and a, made by source, also find the components in copy.
TEST(thing_component, the_serialised_components_round_trip_through_becs) {
    tolm::utility::component_serializer serializer;
    tolm::utility::component_deserializer deserializer;
    add_hooks<thing>(serializer, deserializer);
    add_hooks<world::actor>(serializer, deserializer);
    add_hooks<world::character>(serializer, deserializer);
    add_hooks<world::player>(serializer, deserializer);
    add_hooks<world::item>(serializer, deserializer);
    add_hooks<world::weapon>(serializer, deserializer);
    add_hooks<anim::surface_animation>(serializer, deserializer);
    add_hooks<anim::surface_material>(serializer, deserializer);
    add_hooks<anim::surface_light>(serializer, deserializer);
    add_hooks<anim::slide_surface>(serializer, deserializer);
    add_hooks<anim::slide_ceiling_sky>(serializer, deserializer);

    tolm::utility::event_bus bus;
    tolm::utility::component_system source(&bus);
    auto const t = source.make_entity();
    thing_template tpl;
    // Any value other than the default 100 will do: it shows below that the health read back does
    // not come from the stream.
    tpl.health = 5;
    source.emplace_component<thing>(t, tpl);
    source.emplace_component<world::actor>(t);
    source.emplace_component<world::character>(t);
    source.emplace_component<world::player>(t);
    source.emplace_component<world::item>(t);
    source.emplace_component<world::weapon>(t);
    auto const a = source.make_entity();
    source.emplace_component<anim::surface_animation>(a, 7);
    // The times used here, 0.125 and 0.0625, are powers of two and so exact in binary, which lets
    // the checks below compare with plain equality.
    auto& material = source.emplace_component<anim::surface_material>(
        a, 7, 0.125, tolm::utility::flag_set<tolm::flags::anim_flag>(0x6u));
    // The constructor does not take elapsed, so it is set afterwards. A non-zero value proves that
    // running progress is stored along with the settings.
    material.elapsed = 0.0625;
    auto& light = source.emplace_component<anim::surface_light>(a, 7, 0.25f, 1.0f, 2.0f);
    light.elapsed = 0.5f;
    // The numbers 1 to 13 each appear once in the vectors, so two fields swapped between writing
    // and reading would be noticed.
    source.emplace_component<anim::slide_surface>(a, 9, vec3(1, 2, 3), vec3(4, 5, 6), vec3(7, 8, 9),
                                                  tolm::math::vector<2, float>(10, 11),
                                                  tolm::math::vector<2, float>(12, 13));
    source.emplace_component<anim::slide_ceiling_sky>(a, tolm::math::vector<2, float>(0.5f, -0.5f));

    tolm::test::memory_binary_output_stream bytes;
    source.serialize(bytes, serializer);
    tolm::utility::component_system copy(&bus);
    // The pools are requested for the same eleven types, before any data is read into the copy.
    copy.get_pool<thing>();
    copy.get_pool<world::actor>();
    copy.get_pool<world::character>();
    copy.get_pool<world::player>();
    copy.get_pool<world::item>();
    copy.get_pool<world::weapon>();
    copy.get_pool<anim::surface_animation>();
    copy.get_pool<anim::surface_material>();
    copy.get_pool<anim::surface_light>();
    copy.get_pool<anim::slide_surface>();
    copy.get_pool<anim::slide_ceiling_sky>();
    tolm::test::memory_binary_input_stream in(bytes.bytes);
    copy.deserialize(in, deserializer);
    // Nothing may be left over. The components follow each other in one stream, so a reader that
    // takes too few or too many bytes would also upset whatever is read after it.
    EXPECT_EQ(in.remaining(), 0u);

    // A thing stores nothing: it comes back with the defaults.
    EXPECT_EQ(only<thing>(copy, t).health, 100.0f);
    EXPECT_EQ(only<thing>(copy, t).capture_cog, -1);
    // The calls that ignore the result still test something: only itself expects the component to
    // be present on the entity.
    only<world::actor>(copy, t);
    only<world::character>(copy, t);
    only<world::player>(copy, t);
    only<world::item>(copy, t);
    only<world::weapon>(copy, t);
    EXPECT_EQ(only<anim::surface_animation>(copy, a).surface, 7);
    auto const& m = only<anim::surface_material>(copy, a);
    EXPECT_EQ(m.surface, 7);
    EXPECT_EQ(m.frame_time, 0.125);
    // The flag set travels as raw bits, so 0x6 must come back with both of its bits.
    EXPECT_EQ(m.flags.get_bits(), 0x6u);
    EXPECT_EQ(m.elapsed, 0.0625);
    auto const& l = only<anim::surface_light>(copy, a);
    EXPECT_EQ(l.surface, 7);
    EXPECT_EQ(l.start_light, 0.25f);
    EXPECT_EQ(l.end_light, 1.0f);
    EXPECT_EQ(l.change_time, 2.0f);
    // As with the material, elapsed was set after construction and must come back too.
    EXPECT_EQ(l.elapsed, 0.5f);
    auto const& s = only<anim::slide_surface>(copy, a);
    EXPECT_EQ(s.surface, 9);
    EXPECT_EQ(s.direction, vec3(1, 2, 3));
    EXPECT_EQ(s.sb0, vec3(4, 5, 6));
    EXPECT_EQ(s.sb1, vec3(7, 8, 9));
    EXPECT_EQ(s.tb0, (tolm::math::vector<2, float>(10, 11)));
    EXPECT_EQ(s.tb1, (tolm::math::vector<2, float>(12, 13)));
    EXPECT_EQ(only<anim::slide_ceiling_sky>(copy, a).speed, (tolm::math::vector<2, float>(0.5f, -0.5f)));
}

} // namespace
