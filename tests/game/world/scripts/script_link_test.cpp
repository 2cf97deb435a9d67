/*
 * Tests how the values on a level's cog line end up in the symbols of a script instance. Numbers
 * of things, sectors and surfaces are kept and mark what they name as linked, while template and
 * asset names are turned into numbers. The fixture prepares the files and a cog with one symbol of
 * each linkable type; a test then supplies the cog lines, starts the world and reads the
 * instance's heap. Two tests at the end use worlds of their own, for asset symbols without a name
 * and for message numbers out of range.
 */
#include "base/content/assets/sound.hpp"
#include "game/content/assets/animation.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/loaders/sample_assets.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"
#include "game/world/scripts/script_presenter.hpp"
#include "writers/mat_writer.hpp"
#include "writers/wav_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tolm::cog::vm::type;
using tolm::cog::vm::value;
using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::testing::tracing_cog;

// The value of a symbol of an instance.
value heap(level_world& w, int instance, std::string const& name) {
    // The instance must already have been created: its slot is dereferenced directly, and a number
    // past the end throws from at.
    auto const& slot = w.model().script_model.instances.at(static_cast<std::size_t>(instance)).first;
    return slot->heap.at(slot->get_script().symbols.get_symbol_index(name));
}

// A level of two rooms, its templates, and a cog of one symbol of each
// linkable type.
class script_link_test : public ::testing::Test {
protected:
    script_link_test() {
        // The model names the same material as the cog's material symbol, so that file is wanted
        // twice and shows whether the cache is used.
        w.add_file("sound/hum.wav", tolm::writers::wav_writer().add_samples({1, 2}).build())
            .add_file("3do/key/walk.key", tolm::test::still_animation())
            .add_file("mat/plain.mat", tolm::writers::mat_writer().set_type(1).build())
            .add_file("3do/box.3do", tolm::test::triangle_model("plain.mat"));
        // Nine symbols take a value from the cog line in this order. The tenth is local, so the
        // line does not supply it.
        w.add_cog("every.cog", tracing_cog({"user0"}, "thing t\nsector s\nsurface f\ntemplate p\nsound d\n"
                                                      "keyframe k\nmodel o\nmaterial m\nint n\n"
                                                      "thing hidden local\n"));
        level.rooms = 2;
        level.templates = {"crate none type=debris", "walkplayer none type=player"};
        level.things = {"crate 1 1 1 0 0 0 0", "walkplayer 1 1 1 0 0 0 0", "crate 3 1 1 0 0 0 1"};
    }

    level_world w;
    level_text level;
};

TEST_F(script_link_test, each_symbol_type_resolves_or_marks_what_it_names) {
    // Thing 2, sector 1, surface 3, a template written with a capital letter, four asset files and
    // the int 1.
    level.cogs = {"every.cog 2 1 3 Crate hum.wav walk.key box.3do plain.mat 1"};
    w.start(level.build());
    auto& m = w.model();

    // Things, sectors and surfaces keep their numbers and get their marks.
    EXPECT_EQ(static_cast<int>(heap(w, 0, "t")), 2);
    EXPECT_EQ(m.find_thing(2)->thingflags & 0x400, 0x400);
    EXPECT_EQ(m.find_thing(1)->thingflags & 0x400, 0);
    // The local thing symbol has no value: it names no thing.
    EXPECT_EQ(m.find_thing(0)->thingflags & 0x400, 0);
    // The mark goes on the model's sector. The one in the level data stays at 0, as checked below,
    // so the loaded level is not altered by linking.
    EXPECT_EQ(m.sectors[1].flags & 0x4, 0x4u);
    EXPECT_EQ(m.sectors[0].flags & 0x4, 0u);
    EXPECT_EQ(m.surfaces[3].surface_flags & 0x2, 0x2u);
    EXPECT_EQ(m.surfaces[2].surface_flags & 0x2, 0u);
    // The int symbol holds a sector number and marks nothing.
    EXPECT_EQ(m.level.sectors[1].flags, 0u);

    // Templates by lower-case name, assets as their number in the manager.
    value const p = heap(w, 0, "p");
    EXPECT_EQ(p.get_type(), type::integer);
    EXPECT_EQ(static_cast<int>(p), m.level.template_map.at("crate"));
    // Checks that the name was replaced by an integer before reading it as one, since a string
    // also converts to int.
    auto const asset = [&](std::string const& name) {
        value const v = heap(w, 0, name);
        EXPECT_EQ(v.get_type(), type::integer) << name;
        return static_cast<int>(v);
    };
    // The manager has to accept each number as an asset of the type that belongs to the symbol.
    EXPECT_NO_THROW(w.content->get_asset<tolm::content::assets::sound>(asset("d")));
    EXPECT_NO_THROW(w.content->get_asset<tolm::content::assets::animation>(asset("k")));
    EXPECT_NO_THROW(w.content->get_asset<tolm::content::assets::model>(asset("o")));
    EXPECT_NO_THROW(w.content->get_asset<tolm::content::assets::material>(asset("m")));
    // An asset already loaded is taken from the cache.
    EXPECT_EQ(w.files.open_count("mat/plain.mat"), 1u);
}

TEST_F(script_link_test, numbers_that_name_nothing_mark_nothing_and_missing_assets_read_minus_one) {
    // Between them the two lines try numbers past the end and below zero for things, sectors and
    // surfaces. With two rooms, sector 2 is the first that does not exist.
    level.cogs = {"every.cog 99 -1 18 nosuch nosuch.wav nosuch.key nosuch.3do nosuch.mat -5",
                  "every.cog -1 2 -2 CRATE hum.wav walk.key box.3do plain.mat 0"};
    w.start(level.build());
    auto& m = w.model();
    for (std::size_t i = 0; i < m.sectors.size(); ++i) {
        EXPECT_EQ(m.sectors[i].flags, 0u) << i;
    }
    for (std::size_t i = 0; i < m.surfaces.size(); ++i) {
        EXPECT_EQ(m.surfaces[i].surface_flags, 0u) << i;
    }
    // Includes the player, who comes after the three listed things as number 3.
    for (int id : {0, 1, 2, 3}) {
        EXPECT_EQ(m.find_thing(id)->thingflags & 0x400, 0) << id;
    }
    for (char const* name : {"p", "d", "k", "o", "m"}) {
        EXPECT_EQ(static_cast<int>(heap(w, 0, name)), -1) << name;
    }
    // A sound that cannot be loaded leaves the symbol a string, which reads as -1 when converted,
    // while an unknown template is stored as the integer -1.
    EXPECT_EQ(heap(w, 0, "d").get_type(), type::string);
    EXPECT_EQ(heap(w, 0, "p").get_type(), type::integer);
    // Names match in any case; the second cog's assets load.
    EXPECT_EQ(static_cast<int>(heap(w, 1, "p")), m.level.template_map.at("crate"));
    EXPECT_GE(static_cast<int>(heap(w, 1, "d")), 0);
    EXPECT_EQ(w.files.open_count("sound/nosuch.wav"), 1u);
}

TEST_F(script_link_test, a_short_cog_line_leaves_the_rest_at_their_defaults) {
    w.add_cog("short.cog", tracing_cog({"user0"}, "int a=5\nint b=6 local\nint c=7\nflex x=2.5\n"));
    w.add_cog("one.cog", tracing_cog({"user0"}, "int a=5\nint b=6 local\nint c=7\nflex x=2.5\n"));
    // The local b takes no value from the line, so 1, 2 and 3.5 go to a, c and x, and b keeps its
    // 6.
    level.cogs = {"short.cog 1 2 3.5"};
    w.start(level.build());
    EXPECT_EQ(static_cast<int>(heap(w, 0, "a")), 1);
    EXPECT_EQ(static_cast<int>(heap(w, 0, "b")), 6);
    EXPECT_EQ(static_cast<int>(heap(w, 0, "c")), 2);
    EXPECT_EQ(static_cast<float>(heap(w, 0, "x")), 3.5f);

    // The presenter gives defaults to whatever the values do not cover.
    auto& scripts = w.presenter().get_scripts();
    // The level's own cog is instance 0, so a slot for instance 1 is made before the next call
    // fills it.
    scripts.create_level_dummy_instances(1);
    auto const& code = w.level->cogs[0];
    // Uses the compiled script of the first cog again with a single value. It goes to a, while c
    // and x fall back to the 7 and 2.5 written in the script.
    scripts.create_level_cog_instance(1, std::get<0>(code)->compiled, *w.content, w.state.compiler,
                                      {value(9)});
    EXPECT_EQ(static_cast<int>(heap(w, 1, "a")), 9);
    EXPECT_EQ(static_cast<int>(heap(w, 1, "c")), 7);
    EXPECT_EQ(static_cast<float>(heap(w, 1, "x")), 2.5f);
}

} // namespace

namespace {

TEST(script_link, an_asset_symbol_without_a_name_is_not_looked_for) {
    level_world w;
    w.add_cog("class.cog", tracing_cog({"startup"}, "sound d\nmodel o\nkeyframe k\nmaterial m\n"));
    level_text level;
    // The cog comes in through the template's class and not through a cog line, so nothing
    // supplies values for its symbols. With no level cogs it becomes instance 0.
    level.templates = {"crate none type=debris cog=class.cog"};
    level.things = {"crate 1 1 1 0 0 0 0"};
    w.start(level.build());
    int const instance = w.presenter().get_scripts().get_thing_class_cog(0);
    ASSERT_EQ(instance, 0);
    for (char const* name : {"d", "o", "k", "m"}) {
        EXPECT_EQ(static_cast<int>(heap(w, instance, name)), -1) << name;
    }
    // Looking for an empty name would ask for a bare folder such as sound/, which the trailing
    // slash would give away.
    for (auto const& path : w.files.requests) {
        EXPECT_NE(path.back(), '/') << path;
    }
    EXPECT_TRUE(w.report.get_errors().empty());
}

TEST(script_messages, a_message_number_beyond_the_handlers_is_sent_to_nobody) {
    level_world w;
    // The startup handler sends to its own cog three times. Message 64 has no handler and the send
    // returns -1; message -1 is dropped and the script carries on; user0 is handled and its 7
    // comes back. The two printed numbers thus show both the refusal and that later sends still
    // work.
    w.add_cog("a.cog",
              "symbols\nmessage startup\nmessage user0\nend\ncode\n"
              "startup: printint(sendmessageex(getselfcog(), 64, 0, 0, 0, 0));\n"
              "  sendmessage(getselfcog(), -1); printint(sendmessageex(getselfcog(), user0, 0, 0, 0, 0));\n"
              "  return;\n"
              "user0: returnex(7); return;\nend\n");
    level_text level;
    level.cogs = {"a.cog"};
    w.start(level.build());
    EXPECT_EQ(w.lines(), (std::vector<std::string>{"-1", "7"}));
}

} // namespace
