/*
 * Exercises the script verbs for sectors, surfaces, adjoins, tint and colormaps, checking what
 * they return and what they leave in the level model. The table test runs each row as a script in
 * a level of its own. The other tests start an empty script and invoke verbs through the verb
 * table, which lets them change the world between calls or pass numbers that are not finite. The
 * expected values rest on the numbering of rooms, surfaces and things that verb_level produces.
 */
#include "base/content/assets/sound.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/material.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/verb_script.hpp"
#include "writers/mat_writer.hpp"
#include "writers/wav_writer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stack>
#include <string>
#include <vector>

namespace {

using tolm::cog::vm::value;
using tolm::game::testing::level_text;
using tolm::game::testing::show_value;
using tolm::game::testing::verb_script;
using tolm::game::world::level_model;
using shown = std::vector<std::string>;
using vec3 = tolm::math::vector<3, float>;

// Rooms 0 to 3 (sector 3 holds nothing); crates 0, 1 and 2 in sector 1,
// crate 3 in sector 2, the player start's stand-in 4 and the player 5 in
// sector 0. Surface 0 (adjoin 0) and surfaces 7 and 6 (adjoins 1 and 2) of
// sector 1 are adjoined; every adjoin starts with flags 0x7. The level
// lists the material "a.mat"; the cog's symbols name it, the colormap and
// the sound "a.wav".
level_text verb_level() {
    // The rooms stand in a row along x, sector n being centred on x = 2n + 1, so a thing's x has
    // to agree with its sector. Each room has six surfaces: 6 belongs to sector 1, 23 to sector 3,
    // and 24 is the first number past the end.
    level_text level;
    level.rooms = 4;
    level.templates = {"walkplayer none type=player", "crate none type=debris"};
    // The last number of each line is the sector. The three crates of sector 1 differ in y alone.
    level.things = {"crate 3 1 1 0 0 0 1", "crate 3 1.5 1 0 0 0 1", "crate 3 0.5 1 0 0 0 1",
                    "crate 5 1 1 0 0 0 2", "walkplayer 1 1 1 0 0 0 0"};
    return level;
}

std::string const symbols = "material m=a.mat local\nsound snd=a.wav local\nint t local\nint i local\n";

void start(verb_script& s, std::string const& code) {
    // Both files are added before start because the cog's symbols name them. The materials section
    // makes a.mat entry 0 of the level's list, the index that the surface row expects.
    s.w.add_file("mat/a.mat", tolm::writers::mat_writer().add_color(3).build());
    s.w.add_file("sound/a.wav", tolm::writers::wav_writer().build());
    s.start(verb_level(), code, symbols, "SECTION: MATERIALS\nWorld materials 1\n0: a.mat 1 1\nend\n");
}

// One script and its outcome. expected holds the shown values in order; check may be empty when
// those values say everything, and otherwise looks at the model after the run.
struct row {
    char const* name;
    std::string code;
    shown expected;
    std::function<void(level_model&)> check;
};

// Each row's code runs in a fresh level; what it shows and what it leaves
// in the model.
TEST(sector_verbs, each_verb_shows_its_result_and_changes_the_model) {
    // Two rows whose numbers need tracing: in the flags row 0x4 and 0x9 combine to 0xd, and
    // clearing 0x6 leaves 9, the unset bit 0x2 doing no harm. In the row that walks sectors, -9 is
    // printed after each one, so the two at the end mean that sector 3 held nothing.
    std::vector<row> const rows = {
        {"thrust is 0.1 x magnitude along the unit direction",
         "setsectorthrust(1, '0 3 4', 10); sectorthrust(2, '0 0 0', 5); sectorthrust(3, '2 0 0', -1);",
         {},
         [](level_model& m) {
             // '0 3 4' has length 5, so its unit direction is (0, 0.6, 0.8); the magnitude 10 x
             // 0.1 scales that by 1.
             EXPECT_NEAR(m.sectors[1].thrust.y(), 0.6f, 1e-6f);
             EXPECT_NEAR(m.sectors[1].thrust.z(), 0.8f, 1e-6f);
             // A direction of zero length has no unit vector and must give zero thrust, not a
             // division by zero. Below it, the negative magnitude turns (1, 0, 0) round into -0.1.
             EXPECT_EQ(m.sectors[2].thrust, vec3());
             EXPECT_EQ(m.sectors[3].thrust, vec3(-0.1f, 0, 0));
         }},
        {"light ignores its time",
         "sectorlight(1, 0.5, 2); setsectorlight(2, 0.25, 7);",
         {},
         [](level_model& m) {
             EXPECT_EQ(m.sectors[1].extra_light, 0.5f);
             EXPECT_EQ(m.sectors[2].extra_light, 0.25f);
         }},
        {"tint",
         "setsectortint(2, '0.1 0.2 0.3');",
         {},
         [](level_model& m) { EXPECT_EQ(m.sectors[2].tint, vec3(0.1f, 0.2f, 0.3f)); }},
        {"flags set and clear bit by bit",
         "setsectorflags(1, 0x4); setsectorflags(1, 0x9); clearsectorflags(1, 0x6); show(getsectorflags(1));",
         {"int:9"},
         nullptr},
        {"adjoin flags of a surface, none of a solid one",
         "setadjoinflags(2, 0x10); setadjoinflags(0, 0x10); clearadjoinflags(0, 0x3); clearadjoinflags(8, "
         "0x7);",
         {},
         [](level_model& m) {
             // 0x7 with 0x10 set is 0x17, and clearing 0x3 leaves 0x14. Surfaces 2 and 8 are
             // solid, so the calls on them must not spill over into another adjoin, which the loop
             // checks.
             EXPECT_EQ(m.adjoins[0].flags, 0x14u);
             for (std::size_t a = 1; a < m.adjoins.size(); ++a) {
                 EXPECT_EQ(m.adjoins[a].flags, 0x7u) << a;
             }
         }},
        {"sector adjoins clear and set bit 0x1 only",
         "setsectoradjoins(1, 0);",
         {},
         [](level_model& m) {
             // Just the adjoins on sector 1's own surfaces lose bit 0x1 (0x7 becomes 0x6). Adjoin
             // 0 lies on a surface of sector 0 and keeps its flags.
             EXPECT_EQ(m.adjoins[0].flags, 0x7u);
             EXPECT_EQ(m.adjoins[1].flags, 0x6u);
             EXPECT_EQ(m.adjoins[2].flags, 0x6u);
             EXPECT_EQ(m.adjoins[3].flags, 0x7u);
         }},
        {"sector adjoins again",
         "clearadjoinflags(6, 0x3); sectoradjoins(1, 1);",
         {},
         [](level_model& m) { EXPECT_EQ(m.adjoins[2].flags, 0x5u); }},
        {"surface sector and centre",
         "show(getsurfacesector(6)); show(getsurfacesector(23)); show(getsurfacesector(24)); "
         "show(getsurfacecenter(2)); show(surfacecenter(8)); show(getsurfacecenter(-1));",
         {"int:1", "int:3", "int:-1", "vector:1 1 0", "vector:3 1 0", "vector:0 0 0"},
         nullptr},
        {"geometry mode",
         "show(getfacegeomode(3)); setfacegeomode(3, 2); show(getfacegeomode(3));",
         {"int:4", "int:2"},
         nullptr},
        {"the surface shows a material that the level lists",
         "setsurfacemat(5, m); setsurfacemat(4, 999);",
         {},
         [](level_model& m) {
             // The stored value is the index in the level's material list, not the asset id that
             // the script passes. The id 999 names no material, so surface 4 stays at -1.
             EXPECT_EQ(m.surfaces[5].material, 0);
             EXPECT_EQ(m.surfaces[4].material, -1);
         }},
        {"ambient sound",
         "sectorsound(2, snd, 0.5); sectorsound(1, m, 0.5); sectorsound(3, -1, 1);",
         {},
         [](level_model& m) {
             EXPECT_NE(m.sectors[2].sound, nullptr);
             EXPECT_EQ(m.sectors[2].sound_volume, 0.5f);
             // m is a valid asset id but not of a sound, so it is refused. With -1 for sector 3
             // the volume 1 is not stored either.
             EXPECT_EQ(m.sectors[1].sound, nullptr);
             EXPECT_EQ(m.sectors[3].sound_volume, 0.0f);
         }},
        {"dynamic tint is capped at 1 and negative colours are added",
         "adddynamictint(5, 0.7, 0.2, 0); adddynamictint(-1, 0.7, -0.5, 0.25);",
         {},
         [](level_model& m) {
             // Red adds up to 1.4 and is cut to 1. Green goes from 0.2 to -0.3, as there is no
             // lower limit at 0. Both calls count, whatever their first argument (5 and -1).
             EXPECT_EQ(m.dynamic_tint[0], 1.0f);
             EXPECT_FLOAT_EQ(m.dynamic_tint[1], -0.3f);
             EXPECT_EQ(m.dynamic_tint[2], 0.25f);
         }},
        {"things of a sector in ascending id order",
         "for (i = 0; i < 4; i = i + 1) { t = firstthinginsector(i); "
         "while (t != -1) { show(t); t = nextthinginsector(t); } show(-9); }",
         {"int:4", "int:5", "int:-9", "int:0", "int:1", "int:2", "int:-9", "int:3", "int:-9", "int:-9"},
         nullptr},
        {"ids that name nothing",
         "show(firstthinginsector(-1)); show(firstthinginsector(4)); show(nextthinginsector(99)); "
         "show(getfacegeomode(24)); show(getsectorflags(-1)); setsectortint(4, '1 1 1'); "
         "setadjoinflags(-1, 1); sectoradjoins(9, 0); setsectorcolormap(0, -1); setcolormap(1, snd);",
         {"int:-1", "int:-1", "int:-1", "int:-1", "int:-1"},
         [](level_model& m) {
             // The calls with surface -1 and sector 9 touch no adjoin. The colormap verbs get -1
             // and a sound's id, and neither may clear or replace the colormap with nothing.
             EXPECT_EQ(m.adjoins[0].flags, 0x7u);
             EXPECT_NE(m.sectors[0].colormap, nullptr);
             EXPECT_NE(m.sectors[1].colormap, nullptr);
         }},
    };
    for (auto const& r : rows) {
        SCOPED_TRACE(r.name);
        // A new world for each row keeps flags, tint and things changed by one row out of the
        // next.
        verb_script s;
        start(s, r.code);
        EXPECT_EQ(s.run(), r.expected);
        if (r.check) {
            r.check(s.w.model());
        }
    }
}

TEST(sector_verbs, a_colormap_asset_becomes_the_sectors_colormap) {
    verb_script s;
    start(s, "");
    auto& p = s.w.presenter();
    int colormap = -1;
    // Looks for the colormap by type among the first 64 asset ids, so the test does not depend on
    // the order in which assets were loaded.
    for (int id = 0; colormap < 0 && id < 64; ++id) {
        if (p.find_asset<tolm::content::assets::colormap>(id) != nullptr) {
            colormap = id;
        }
    }
    ASSERT_GE(colormap, 0);
    auto& sectors = s.w.model().sectors;
    // The sectors start with a colormap, so both are cleared first; otherwise the comparisons at
    // the end could hold without the verbs doing anything.
    sectors[1].colormap = nullptr;
    sectors[2].colormap = nullptr;
    auto& verbs = s.w.state.verbs;
    for (auto const* name : {"setcolormap", "setsectorcolormap"}) {
        std::stack<value> stack;
        // The fourth letter tells the names apart: 'c' in "setcolormap" picks sector 1, 's' in
        // "setsectorcolormap" picks sector 2. Arguments are pushed from left to right, leaving the
        // last on top.
        stack.push(value(name[3] == 'c' ? 1 : 2));
        stack.push(value(colormap));
        // The inner get_verb turns the name into the verb's id, the outer one turns the id into
        // the verb.
        verbs.get_verb(verbs.get_verb(name)).invoke(stack, nullptr);
    }
    EXPECT_EQ(sectors[1].colormap, p.find_asset<tolm::content::assets::colormap>(colormap));
    EXPECT_EQ(sectors[2].colormap, sectors[1].colormap);
}

// A walk over several handlers' worth of calls, with things destroyed,
// created and moved between the calls: each thing that stays in the sector
// is met once, in ascending id order, and the walk ends.
TEST(sector_verbs, the_sector_walk_follows_the_world_between_calls) {
    verb_script s;
    start(s, "");
    auto& p = s.w.presenter();
    auto call = [&](char const* name, int argument) {
        auto& verbs = s.w.state.verbs;
        std::stack<value> stack;
        stack.push(value(argument));
        return static_cast<int>(verbs.get_verb(verbs.get_verb(name)).invoke(stack, nullptr));
    };
    // The crate is the second template of verb_level.
    int const crate = 2;
    // Id 0 is handed out again after 6: the thing pool enumerates sector 1
    // as 1, 2, 6, 0.
    EXPECT_EQ(p.create_thing(crate, 1, vec3(3, 0.5f, 1), {}), 6);
    // Frees the id at once, unlike destroy_thing further down, so the very next thing gets 0.
    p.real_destroy_thing(0);
    EXPECT_EQ(p.create_thing(crate, 1, vec3(3, 1, 0.5f), {}), 0);

    EXPECT_EQ(call("firstthinginsector", 1), 0);
    // Meanwhile 1 is destroyed and its id reused in sector 2, and 7 is made
    // in sector 1.
    p.real_destroy_thing(1);
    // Id 1 now names a thing in sector 2, so a walk of sector 1 has to test the sector and not
    // just whether the id is in use.
    EXPECT_EQ(p.create_thing(crate, 2, vec3(5, 1, 1), {}), 1);
    EXPECT_EQ(p.create_thing(crate, 1, vec3(3, 1.5f, 0.5f), {}), 7);
    // Sector 1 now holds 0, 2, 6 and 7. The walk steps over 1, and still meets 7, made after it
    // began, because 7 lies above the current id.
    EXPECT_EQ(call("nextthinginsector", 0), 2);
    EXPECT_EQ(call("nextthinginsector", 2), 6);
    EXPECT_EQ(call("nextthinginsector", 6), 7);
    EXPECT_EQ(call("nextthinginsector", 7), -1);
    // Sector 2 holds the new 1 and the level's crate 3.
    EXPECT_EQ(call("firstthinginsector", 2), 1);
    EXPECT_EQ(call("nextthinginsector", 1), 3);

    // A thing moved across an adjoin, or placed, changes walks.
    p.adjust_thing_pos(6, vec3(5, 0.5f, 1));
    EXPECT_EQ(s.w.thing(6).sector, 2);
    p.set_thing_pos(0, vec3(7, 1, 1), {}, 3);
    // After both moves sector 1 holds 2 and 7, sector 2 holds 1, 3 and 6, and sector 3 holds 0.
    EXPECT_EQ(call("firstthinginsector", 3), 0);
    EXPECT_EQ(call("firstthinginsector", 1), 2);
    EXPECT_EQ(call("nextthinginsector", 2), 7);
    EXPECT_EQ(call("nextthinginsector", 3), 6);
    // Destroyed at the end of a step.
    p.destroy_thing(2);
    s.w.step();
    EXPECT_EQ(call("firstthinginsector", 1), 7);
    // Thing 2 is gone, so there is no sector to go on in: the answer is -1 and not 7.
    EXPECT_EQ(call("nextthinginsector", 2), -1);
}

// Numbers that are not finite never reach the sector or the tint.
TEST(sector_verbs, values_that_are_not_finite_change_nothing) {
    verb_script s;
    start(s, "");
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    auto& verbs = s.w.state.verbs;
    // Takes the arguments in the order a script would write them and drops the result, since the
    // model alone is examined.
    auto call = [&](char const* name, std::vector<value> const& arguments) {
        std::stack<value> stack;
        for (auto const& a : arguments) {
            stack.push(a);
        }
        verbs.get_verb(verbs.get_verb(name)).invoke(stack, nullptr);
    };
    // One bad component is enough to refuse a direction whose other components are fine; the third
    // call pairs a good direction with an infinite magnitude.
    call("setsectorthrust", {value(1), value(vec3(nan, 0, 1)), value(1.0f)});
    call("setsectorthrust", {value(1), value(vec3(inf, 0, 1)), value(1.0f)});
    call("setsectorthrust", {value(1), value(vec3(0, 0, 1)), value(inf)});
    call("setsectorlight", {value(1), value(nan), value(0.0f)});
    call("setsectortint", {value(1), value(vec3(0, inf, 0))});
    call("adddynamictint", {value(0), value(nan), value(0.5f), value(0.0f)});
    // Minus infinity needs its own case, since the cap at 1 works on large values only and would
    // let it through.
    call("adddynamictint", {value(0), value(-inf), value(0.5f), value(0.0f)});
    auto const& m = s.w.model();
    // The fields start at zero, so zero here means that nothing was written.
    EXPECT_EQ(m.sectors[1].thrust, vec3());
    EXPECT_EQ(m.sectors[1].extra_light, 0.0f);
    EXPECT_EQ(m.sectors[1].tint, vec3());
    EXPECT_EQ(m.dynamic_tint[0], 0.0f);
    // The green 0.5 was finite in both calls and is still missing: a bad component drops the whole
    // call, not just itself.
    EXPECT_EQ(m.dynamic_tint[1], 0.0f);
}

} // namespace
