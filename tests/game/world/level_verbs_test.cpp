/*
 * Checks the verbs that scripts use on a running level, by what they return and by what they
 * change in the level's model. The first tests share a fixture that starts a two-room level and
 * call verbs straight from C++: the arguments go onto a stack, the verb is looked up by name and
 * invoked, and the result is turned into text so that a table row can compare kind and payload at
 * once. The later tests compile short script snippets into a level with a crate and a door,
 * compare the lines the script shows, and then inspect the things. Level ids count from 0 in the
 * order of the level text, so the expected numbers depend on the order of those lists.
 */
#include "cog/verbs/verb_table.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"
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

using tolm::cog::vm::type;
using tolm::cog::vm::value;
using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using lines = std::vector<std::string>;
using vec3 = tolm::math::vector<3, float>;

// A value as "kind:payload".
std::string show(value const& v) {
    // The kind is part of the text, so an integer 0, a float 0 and false stay distinct in a
    // comparison. std::to_string writes floats with six decimals, which is why expected values
    // read like "float:0.160000".
    switch (v.get_type()) {
    case type::none:
        return "void";
    case type::integer:
        return "int:" + std::to_string(static_cast<int>(v));
    case type::floating:
        return "float:" + std::to_string(static_cast<float>(v));
    case type::boolean:
        return static_cast<bool>(v) ? "bool:true" : "bool:false";
    case type::vector: {
        auto const x = static_cast<vec3>(v);
        return "vector:" + std::to_string(x.x()) + "," + std::to_string(x.y()) + "," + std::to_string(x.z());
    }
    default:
        return "other";
    }
}

// Calls a verb of the run's table with the arguments, as a script would.
value call(tolm::game::level_state& state, std::string const& name, std::vector<value> const& arguments) {
    // Arguments are pushed in written order, so the last one is on top when the verb starts to
    // take them.
    std::stack<value> stack;
    for (auto const& a : arguments) {
        stack.push(a);
    }
    // The inner lookup turns the name into the verb's id, the outer one turns that id into the
    // verb.
    auto const& verb = state.verbs.get_verb(state.verbs.get_verb(name));
    value result = verb.invoke(stack, nullptr);
    // A verb has to take exactly the arguments it was given; a leftover would stay on a script's
    // stack and be read by whatever runs next.
    EXPECT_TRUE(stack.empty()) << name;
    return result;
}

// Thing 0 is a crate in sector 1, thing 1 the player start's stand-in, the
// player thing 2.
class level_verbs_test : public ::testing::Test {
protected:
    level_verbs_test() {
        level_text level;
        level.rooms = 2;
        // Things are made from these by number, and walkplayer has number 1 and crate number 2,
        // which is the 2 that the creation tests pass.
        level.templates = {"walkplayer none type=player", "crate none type=debris"};
        level.things = {"crate 3 1 1 0 0 0 1", "walkplayer 1 1 1 0 0 0 0"};
        w.start(level.build());
    }

    value call(std::string const& name, std::vector<value> const& arguments = {}) {
        return ::call(w.state, name, arguments);
    }

    // Each test gets a new fixture object and so a freshly started level; ids and flags changed by
    // one test don't reach another.
    level_world w;
};

TEST_F(level_verbs_test, constants_clocks_and_the_player) {
    // Ten steps of 16 ms make 160 ms, the 0.16 seconds that both clocks are expected to show
    // below.
    w.step(10);
    struct row {
        char const* verb;
        std::string expected;
    };
    for (auto const& r : std::vector<row>{{"getdifficulty", "int:1"},
                                          {"getautoswitch", "int:3"},
                                          {"getautopickup", "int:15"},
                                          {"jkgetsabercam", "int:1"},
                                          {"ismulti", "int:0"},
                                          {"getlocalplayerthing", "int:2"},
                                          {"jkgetlocalplayer", "int:2"},
                                          {"getgametime", "float:0.160000"},
                                          {"getleveltime", "float:0.160000"}}) {
        EXPECT_EQ(show(call(r.verb)), r.expected) << r.verb;
    }
}

TEST_F(level_verbs_test, the_flag_verbs_set_clear_and_get_the_whole_set) {
    struct row {
        char const* set;
        char const* clear;
        char const* get;
        // A thing id for the first five rows, a sector id for the last.
        int id;
    };
    for (auto const& r :
         std::vector<row>{{"setactorflags", "clearactorflags", "getactorflags", 0},
                          {"setthingflags", "clearthingflags", "getthingflags", 0},
                          {"setthingattachflags", "clearthingattachflags", "getthingattachflags", 0},
                          {"jksetflags", "jkclearflags", "jkgetflags", 0},
                          {"aisetmode", "aiclearmode", "aigetmode", 0},
                          {"setsectorflags", "clearsectorflags", "getsectorflags", 1}}) {
        // The starting flags are read first because the thing or sector may already have some, and
        // the verbs must keep those.
        int const before = static_cast<int>(call(r.get, {value(r.id)}));
        call(r.set, {value(r.id), value(5)});
        call(r.clear, {value(r.id), value(4)});
        // Setting 5 adds bits 1 and 4, then clearing 4 leaves bit 1: from 0 the value goes to 5
        // and then to 1. A set verb that replaced the flags, or a clear verb that zeroed them,
        // would lose the bits in before.
        EXPECT_EQ(static_cast<int>(call(r.get, {value(r.id)})), (before | 1) & ~4) << r.get;
        // -1 has all 32 bits set, so the get verb must return the whole word, sign bit included,
        // and not a masked part of it.
        call(r.set, {value(r.id), value(-1)});
        EXPECT_EQ(static_cast<int>(call(r.get, {value(r.id)})), -1) << r.get;
        call(r.clear, {value(r.id), value(0x40000000)});
        EXPECT_EQ(static_cast<int>(call(r.get, {value(r.id)})), ~0x40000000) << r.get;
    }
    // The getters could agree with the setters and still use the wrong field, so the model is read
    // directly too. The values are those left by the last clear of each row.
    EXPECT_EQ(w.thing(0).actorflags, ~0x40000000);
    EXPECT_EQ(w.model().sectors[1].flags, static_cast<std::uint32_t>(~0x40000000));
    // The loaded level keeps its own flags; the verbs change only the sectors of the running
    // model.
    EXPECT_EQ(w.level->sectors[1].flags, 0u);

    // The surface flags and face flags are only set.
    call("setsurfaceflags", {value(3), value(0x30)});
    // The second call adds to the first: 0x30 and 0x1 give 0x31.
    call("setsurfaceflags", {value(3), value(0x1)});
    call("setfacetype", {value(4), value(0x2)});
    EXPECT_EQ(w.model().surfaces[3].surface_flags, 0x31u);
    EXPECT_EQ(w.model().surfaces[4].face_flags, 0x2u);
}

TEST_F(level_verbs_test, ids_that_name_nothing_give_the_failure_value_and_change_nothing) {
    struct row {
        char const* verb;
        std::vector<value> arguments;
        std::string expected;
    };
    // The level has things 0 to 2, sectors 0 and 1 and surfaces 0 to 11, so sector 2 and surface
    // 12 are the first ids past the end. The one id here that does name something is 2.5, which
    // truncates to thing 2, so its 0 is a real mode and not the -1 of a failed lookup.
    std::vector<row> const rows = {
        {"getactorflags", {value(-1)}, "int:-1"},
        {"getthingflags", {value("a")}, "int:-1"},
        {"getsectorflags", {value(2)}, "int:-1"},
        {"setsectorflags", {value(-7), value(1)}, "void"},
        {"setsurfaceflags", {value(12), value(1)}, "void"},
        {"setactorflags", {value(99), value(1)}, "void"},
        {"aigetmode", {value(2.5f)}, "int:0"},
        {"creatething", {value(1), value(99)}, "int:-1"},
        {"creatething", {value(-1), value(0)}, "int:-1"},
        {"createthingatpos", {value(-1), value(0), value(vec3(1, 1, 1)), value(vec3())}, "int:-1"},
        {"createthingatpos", {value(2), value(5), value(vec3(1, 1, 1)), value(vec3())}, "int:-1"},
        {"damagething", {value(99), value(10.0f), value(0), value(-1)}, "float:0.000000"},
        {"destroything", {value(-1)}, "void"},
        {"attachthingtothing", {value(0), value(-1)}, "void"},
        {"capturething", {value(-1)}, "void"},
        {"getthingclasscog", {value(-1)}, "int:-1"},
    };
    // Counted before the calls, to show afterwards that no failed creation or destruction changed
    // the number of things.
    auto const things = w.model().ecs.get_pool<tolm::game::world::components::thing>().size();
    for (auto const& r : rows) {
        EXPECT_EQ(show(call(r.verb, r.arguments)), r.expected) << r.verb;
    }
    // Destruction takes effect in an update, so the count is compared only after a step; before
    // it, a wrongly destroyed thing would still be there.
    w.step();
    EXPECT_EQ(w.model().ecs.get_pool<tolm::game::world::components::thing>().size(), things);
    EXPECT_EQ(w.thing(0).attach_flags, 0);
    // A float id is truncated: thing 2 is the player.
    EXPECT_EQ(show(call("aigetmode", {value(2.9f)})), "int:0");
}

TEST_F(level_verbs_test, things_are_made_destroyed_and_attached_through_their_verbs) {
    EXPECT_EQ(
        show(call("createthingatpos", {value(2), value(0), value(vec3(1, 1, 0.5f)), value(vec3(0, 90, 0))})),
        "int:3");
    // Things 0 to 2 exist already, so the new one has id 3 and the next one id 4.
    EXPECT_EQ(w.thing(3).position, vec3(1, 1, 0.5f));
    EXPECT_EQ(show(call("creatething", {value(2), value(0)})), "int:4");
    // creatething takes its place from the thing it is given: the position and sector of crate 0,
    // in room 1.
    EXPECT_EQ(w.thing(4).position, vec3(3, 1, 1));
    EXPECT_EQ(w.thing(4).sector, 1);
    call("attachthingtothing", {value(4), value(0)});
    // 0x4 marks an attachment to a thing; detachthing must take the flags back to 0.
    EXPECT_EQ(w.thing(4).attach_flags, 0x4);
    call("detachthing", {value(4)});
    EXPECT_EQ(w.thing(4).attach_flags, 0);
    EXPECT_EQ(show(call("damagething", {value(4), value(30.0f), value(0), value(2)})), "float:0.000000");
    // The crate had 100 health and loses the 30 of damage. The verb's return value is 0 here, so
    // the loss has to be read from the thing.
    EXPECT_EQ(w.thing(4).health, 70.0f);
    call("destroything", {value(3)});
    // Destroying a thing twice before the update must do no harm: it stays findable until the step
    // and is gone after it.
    call("destroything", {value(3)});
    EXPECT_NE(w.model().find_thing(3), nullptr);
    w.step();
    EXPECT_EQ(w.model().find_thing(3), nullptr);
}

TEST_F(level_verbs_test, print_verbs_write_lines_and_jkendlevel_ends_the_run) {
    call("print", {value("hello")});
    // An integer is not turned into text by print, which writes an empty line for it; printint is
    // the verb for numbers and truncates 2.5 to 2.
    call("print", {value(5)});
    call("printint", {value(-5)});
    call("printint", {value(2.5f)});
    call("jkprintunistring", {value(3), value(12)});
    call("jkendlevel", {value(true)});
    call("jkendlevel", {value(0)});
    EXPECT_EQ(w.lines(),
              (lines{"hello", "", "-5", "2", "COG_12", "Ending level - success", "Ending level - failure"}));
    // Each jkendlevel call raises its own exit event, whether it reports success or failure.
    EXPECT_EQ(w.exits, 2);
}

TEST(level_verbs, without_a_running_level_every_verb_gives_its_failure_value) {
    // The constructor registers the verbs, but start() is not called, so the verbs can be found
    // and invoked while state.current is still null.
    level_world w;
    EXPECT_EQ(show(call(w.state, "getdifficulty", {})), "int:-1");
    EXPECT_EQ(show(call(w.state, "getgametime", {})), "float:0.000000");
    EXPECT_EQ(show(call(w.state, "getthingpos", {value(0)})), "vector:0.000000,0.000000,0.000000");
    EXPECT_EQ(show(call(w.state, "haslos", {value(0), value(1)})), "bool:false");
    EXPECT_EQ(show(call(w.state, "print", {value("x")})), "void");
    // print returns void with or without a level, so only the missing line shows that it did
    // nothing.
    EXPECT_TRUE(w.lines().empty());
}

using tolm::game::testing::verb_script;
using tolm::game::world::level_model;

// Templates 2 crate, 3 door (two path frames); crate 0 at (1, 1, 1) and
// door 1 at (1, 1.5, 1) in sector 0, crate 2 at (3, 1, 1) in sector 1, the
// player's stand-in 3 and the player 4. The cog's symbol m is the material
// "a.mat", snd the sound "a.wav".
struct ai_row {
    // Shown with a failure, to tell which row it came from.
    char const* name;
    std::string code;
    std::vector<std::string> expected;
    // Runs after the script and sees the model as the script left it.
    std::function<void(level_model&)> check;
};

void start_ai_level(verb_script& s, std::string const& code) {
    // Both files have to be there before s.start, because the cog's symbols name them.
    s.w.add_file("mat/a.mat", tolm::writers::mat_writer().add_color(3).build());
    s.w.add_file("sound/a.wav", tolm::writers::wav_writer().build());
    level_text level;
    level.rooms = 2;
    // The last two are templates 2 and 3, so 4 is the first number past the end. The door's frames
    // are 0 at (1, 1, 1) and 1 at (3, 1, 1).
    level.templates = {"walkplayer none type=player", "crate none type=debris",
                       "door none type=cog move=path frame=(1/1/1:0/0/0) frame=(3/1/1:0/90/0)"};
    level.things = {"crate 1 1 1 0 0 0 0", "door 1 1.5 1 0 0 0 0", "crate 3 1 1 0 0 0 1",
                    "walkplayer 1 1 1 0 0 0 0"};
    s.start(level, code, "material m=a.mat local\nsound snd=a.wav local\n");
}

TEST(ai_and_saber_verbs, each_verb_shows_its_result_and_changes_the_thing) {
    // Mode bits add up: moving sets 1 and looking sets 8, so both together show as 9. A look
    // target is stored as the offset from the thing, not scaled to length one: '4 5 0' seen from
    // (1, 1, 1) is (3, 4, -1). A move target is stored as the position itself.
    std::vector<ai_row> const rows = {
        {"look toward a position, from where the thing is now",
         "aisetlookpos(0, '4 5 0'); show(aigetmode(0));",
         {"int:8"},
         [](level_model& m) { EXPECT_EQ(m.get_thing(0).ai_look_direction, vec3(3, 4, -1)); }},
        {"move toward a thing where it is now",
         "aisetmovething(0, 2); show(aigetmode(0));",
         {"int:1"},
         [](level_model& m) { EXPECT_EQ(m.get_thing(0).ai_move_target, vec3(3, 1, 1)); }},
        {"frames outside the list change nothing",
         "aisetmoveframe(1, -1); aisetmoveframe(1, 2); aisetlookframe(1, 2); show(aigetmode(1)); "
         "aisetmoveframe(1, 1); show(aigetmode(1)); aisetlookframe(1, 0); show(aigetmode(1));",
         {"int:0", "int:1", "int:9"},
         [](level_model& m) {
             EXPECT_EQ(m.get_thing(1).ai_move_target, vec3(3, 1, 1));
             // Frame 0 at (1, 1, 1) minus the door's place (1, 1.5, 1) gives this offset.
             EXPECT_EQ(m.get_thing(1).ai_look_direction, vec3(0, -0.5f, 0));
         }},
        {"clearing the mode keeps the target",
         "aisetmovepos(0, '1 2 3'); aiclearmode(0, 1); show(aigetmode(0)); aisetmovespeed(0, 2.5);",
         {"int:0"},
         [](level_model& m) {
             // Clearing bit 1 ends the move mode but leaves the stored target alone.
             EXPECT_EQ(m.get_thing(0).ai_move_target, vec3(1, 2, 3));
             EXPECT_EQ(m.get_thing(0).ai_move_speed, 2.5f);
         }},
        {"saber on and off",
         "jkenablesaber(0, 1, 2, 3); jkenablesaber(2, 4, 5, 6); jkdisablesaber(2);",
         {},
         [](level_model& m) {
             EXPECT_TRUE(m.get_thing(0).saber_enabled);
             EXPECT_EQ(m.get_thing(0).saber_values, (std::array<float, 3>{1, 2, 3}));
             EXPECT_FALSE(m.get_thing(2).saber_enabled);
             // Disabling turns the saber off without resetting the values it was enabled with.
             EXPECT_EQ(m.get_thing(2).saber_values, (std::array<float, 3>{4, 5, 6}));
         }},
        {"saber description; a negative template is none",
         "jksetsaberinfo(0, m, m, 0.01, 0.005, 0.2, 2, -1, 3);",
         {},
         [](level_model& m) {
             auto const& t = m.get_thing(0);
             EXPECT_NE(t.saber_base_material, nullptr);
             EXPECT_EQ(t.saber_tip_material, t.saber_base_material);
             EXPECT_EQ(t.saber_base_radius, 0.01f);
             EXPECT_EQ(t.saber_tip_radius, 0.005f);
             EXPECT_EQ(t.saber_length, 0.2f);
             // The thing points into the level's own template list instead of holding a copy, so
             // the addresses are compared.
             EXPECT_EQ(t.saber_templates[0], &m.level.templates[2]);
             EXPECT_EQ(t.saber_templates[1], nullptr);
             EXPECT_EQ(t.saber_templates[2], &m.level.templates[3]);
         }},
        {"a saber description naming nothing is refused whole",
         "jksetsaberinfo(0, snd, m, 0.01, 0.005, 0.2, 2, -1, 3); jksetsaberinfo(0, m, -1, 0.01, 0.005, 0.2, "
         "2, -1, 3); "
         "jksetsaberinfo(0, m, m, 0.01, 0.005, 0.2, 2, -1, 4);",
         {},
         [](level_model& m) {
             // Each of the three calls has one bad argument: a sound where a material belongs, a
             // material of -1, and template 4. The other arguments are good, so anything stored
             // here would mean a partly applied description.
             auto const& t = m.get_thing(0);
             EXPECT_EQ(t.saber_base_material, nullptr);
             // 0.003 is the radius the thing has before any description is set.
             EXPECT_EQ(t.saber_base_radius, 0.003f);
             EXPECT_EQ(t.saber_templates[0], nullptr);
         }},
        {"ids that name nothing",
         "show(aigetmode(-1)); aisetmovepos(-1, '1 1 1'); aisetmovething(0, -1); aisetlookpos(9, '0 0 0'); "
         "jkenablesaber(-1, 1, 1, 1); jksetsaberinfo(7, m, m, 1, 1, 1, -1, -1, -1);",
         {"int:-1"},
         [](level_model& m) {
             EXPECT_EQ(m.get_thing(0).ai_mode, 0);
             // The thing to move is valid but the one to move toward is not, and then neither the
             // mode nor the target may change.
             EXPECT_EQ(m.get_thing(0).ai_move_target, vec3());
         }},
    };
    for (auto const& r : rows) {
        SCOPED_TRACE(r.name);
        // A new script and level for each row, so no row sees things changed by an earlier one.
        verb_script s;
        start_ai_level(s, r.code);
        EXPECT_EQ(s.run(), r.expected);
        // Calling an empty std::function throws, so a row without a check is skipped here.
        if (r.check) {
            r.check(s.w.model());
        }
    }
}

TEST(ai_and_saber_verbs, values_that_are_not_finite_change_nothing) {
    verb_script s;
    // The snippet is empty because the verbs are called from C++, where NaN and infinity can be
    // passed as plain values.
    start_ai_level(s, "");
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    ::call(s.w.state, "aisetmovepos", {value(0), value(vec3(nan, 0, 0))});
    ::call(s.w.state, "aisetlookpos", {value(0), value(vec3(0, -inf, 0))});
    ::call(s.w.state, "aisetmovespeed", {value(0), value(inf)});
    ::call(s.w.state, "jksetsaberinfo",
           {value(0), value(-1), value(-1), value(nan), value(0.0f), value(0.0f), value(-1), value(-1),
            value(-1)});
    auto const& t = s.w.thing(0);
    // A move or look that is accepted also sets its mode bit, so 0 shows that both calls were
    // refused before anything was stored. A stored NaN would also fail the target comparison,
    // since NaN equals nothing.
    EXPECT_EQ(t.ai_mode, 0);
    EXPECT_EQ(t.ai_move_target, vec3());
    EXPECT_EQ(t.ai_look_direction, vec3());
    // The speed a thing has before any aisetmovespeed call.
    EXPECT_EQ(t.ai_move_speed, 1.0f);
    EXPECT_EQ(t.saber_base_radius, 0.003f);
}

} // namespace
