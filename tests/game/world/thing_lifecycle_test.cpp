/*
 * Follows things through a running level: how they are moved between sectors, created, attached,
 * damaged and sighted. The tests call the level presenter directly and then look at two kinds of
 * result, the fields of the things and the messages that reached a tracing cog. The order of those
 * messages is part of what is checked, so the trace is mostly compared as a whole list. Killed,
 * sound and creation events are caught by handlers that the tests put on the event bus. Thing
 * numbers follow placement order, with the player after the placed things.
 */
#include "game/content/loaders/sample_assets.hpp"
#include "game/world/events/class_sound.hpp"
#include "game/world/events/killed.hpp"
#include "game/world/events/thing_created.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"
#include "game/world/scripts/script_presenter.hpp"
#include "writers/mat_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::testing::tracing_cog;
using lines = std::vector<std::string>;
using vec3 = tolm::math::vector<3, float>;

// Three rooms in a row; a cog links every sector and the two boundary
// surfaces (0: room 0's +x wall, 6: room 1's +x wall). Thing 0 stands in
// for the player start, thing 1 is a crate, the player is thing 2.
class sector_walk_test : public ::testing::Test {
protected:
    // The level is described here but not started, because each test chooses its own cog line
    // first. The linkid values differ for each symbol, so a trace line tells which link delivered
    // the message.
    sector_walk_test() {
        w.add_cog("rooms.cog", tracing_cog({"entered", "exited", "crossed"},
                                           "sector a linkid=10\nsector b linkid=11\nsector c linkid=12\n"
                                           "surface f linkid=20\nsurface g linkid=21\n"));
        level.rooms = 3;
        level.templates = {"walkplayer none type=player", "crate none type=debris"};
        level.things = {"walkplayer 1 1 1 0 0 0 0", "crate 1 1 1 0 0 0 0"};
    }

    // The numbers after the cog's name fill its symbols in order: sectors a, b and c, then
    // surfaces f and g. A -1 leaves that symbol without a link.
    void start(std::string const& cog_line) {
        level.cogs = {cog_line};
        w.start(level.build());
    }

    level_world w;
    level_text level;
};

TEST_F(sector_walk_test, a_thing_through_two_adjoins_hears_crossed_exited_and_entered_in_order) {
    start("rooms.cog 0 1 2 0 6");
    // The thing goes from x = 1 in room 0 to x = 5 in room 2 in one call. The walk still visits
    // room 1, and each boundary gives crossed, then exited, then entered.
    w.presenter().adjust_thing_pos(2, {5, 1, 1});
    EXPECT_EQ(w.trace_lines(), (lines{"crossed to 0 from surface 0 by thing 2 link 20",
                                      "exited to 0 from sector 0 by thing 2 link 10",
                                      "entered to 0 from sector 1 by thing 2 link 11",
                                      "crossed to 0 from surface 6 by thing 2 link 21",
                                      "exited to 0 from sector 1 by thing 2 link 11",
                                      "entered to 0 from sector 2 by thing 2 link 12"}));
    EXPECT_EQ(w.thing(2).sector, 2);
    EXPECT_EQ(w.thing(2).position, vec3(5, 1, 1));
}

TEST_F(sector_walk_test, a_move_inside_a_sector_or_through_unlinked_ones_sends_nothing) {
    // Sector 2 is the one thing linked here, so moves between rooms 0 and 1 change the thing's
    // sector but leave no trace.
    start("rooms.cog -1 -1 2 -1 -1");
    w.presenter().adjust_thing_pos(2, {1.5f, 0.5f, 1.5f});
    EXPECT_EQ(w.thing(2).sector, 0);
    w.presenter().adjust_thing_pos(2, {3, 1, 1});
    EXPECT_EQ(w.thing(2).sector, 1);
    EXPECT_TRUE(w.trace.empty());
    w.presenter().adjust_thing_pos(2, {5, 1, 1});
    EXPECT_EQ(w.trace_lines(), (lines{"entered to 0 from sector 2 by thing 2 link 12"}));
    // Back through both boundaries, and a move with no thing.
    w.presenter().adjust_thing_pos(2, {1, 1, 1});
    w.presenter().adjust_thing_pos(-1, {1, 1, 1});
    // The argument 1 skips the entered line checked above. Of the way back, leaving sector 2 is
    // the one linked event.
    EXPECT_EQ(w.trace_lines(1), (lines{"exited to 0 from sector 2 by thing 2 link 12"}));
    EXPECT_EQ(w.thing(2).sector, 0);
}

TEST_F(sector_walk_test, a_handler_that_moves_another_thing_leaves_the_walk_whole) {
    // Entering sector 1 makes a thing at the mover whose model's insert
    // offset takes it back across a boundary: a sector walk inside the walk.
    w.add_file("mat/plain.mat", tolm::writers::mat_writer().set_type(1).build());
    std::string model = tolm::test::triangle_model("plain.mat");
    // The text searched for is 19 characters long, hence the count. Should the sample model stop
    // containing it, find would give npos and replace would throw, so the test could not go on
    // with an unshifted model.
    model.replace(model.find("INSERT OFFSET 0 0 0"), 19, "INSERT OFFSET -4 0 0");
    w.add_file("3do/offset.3do", model);
    // The template symbol is local and has its value in the script, so the level's cog line
    // supplies just the sector.
    w.add_cog("nested.cog", "symbols\nsector b\ntemplate boxed=boxed local\nmessage entered\nend\ncode\n"
                            "entered: creatething(boxed, getsourceref()); return;\nend\n");
    level.templates.push_back("boxed none type=player model3d=offset.3do");
    level.cogs = {"rooms.cog 0 1 2 0 6", "nested.cog 1"};
    w.start(level.build());
    w.presenter().adjust_thing_pos(2, {5, 1, 1});
    // Thing 3 is made at the mover's position, which is already (5, 1, 1) although the mover's
    // sector is still 1. The offset of -4 takes it to x = 1, and its own walk finishes before the
    // mover's goes on. It gives no crossed line, since it leaves by room 1's side of the boundary
    // and the link is on room 0's. Entering sector 0 does not reach nested.cog, so no further
    // thing is made.
    EXPECT_EQ(w.trace_lines(), (lines{"crossed to 0 from surface 0 by thing 2 link 20",
                                      "exited to 0 from sector 0 by thing 2 link 10",
                                      "entered to 0 from sector 1 by thing 2 link 11",
                                      // Thing 3 is made at (5, 1, 1) in sector 1 and moved to room 0.
                                      "exited to 0 from sector 1 by thing 3 link 11",
                                      "entered to 0 from sector 0 by thing 3 link 10",
                                      "crossed to 0 from surface 6 by thing 2 link 21",
                                      "exited to 0 from sector 1 by thing 2 link 11",
                                      "entered to 0 from sector 2 by thing 2 link 12"}));
    EXPECT_EQ(w.thing(3).position, vec3(1, 1, 1));
    EXPECT_EQ(w.thing(3).sector, 0);
    EXPECT_EQ(w.thing(2).sector, 2);
}

class thing_creation_test : public ::testing::Test {
protected:
    // Placed things are 0 and 1 and the player is 2, so the first thing a test creates is 3. The
    // rail is placed in room 1 and its two frames come from its template.
    thing_creation_test() {
        w.add_file("mat/plain.mat", tolm::writers::mat_writer().set_type(1).build());
        std::string model = tolm::test::triangle_model("plain.mat");
        model.replace(model.find("INSERT OFFSET 0 0 0"), 19, "INSERT OFFSET 0 0 0.5");
        w.add_file("3do/offset.3do", model);
        level_text level;
        level.rooms = 2;
        level.templates = {"walkplayer none type=player", "Crate none type=debris",
                           "boxed none type=debris model3d=offset.3do frame=(0/0/1:0/90/0)",
                           "rail none type=cog frame=(1/1/1:0/0/0) frame=(2/1/1:0/0/0)"};
        level.things = {"walkplayer 1 1 1 0 0 0 0", "rail 3 1 1 0 0 0 1"};
        w.start(level.build());
    }

    level_world w;
};

TEST_F(thing_creation_test, finds_templates_by_number_or_name_and_refuses_what_the_level_lacks) {
    auto& p = w.presenter();
    std::vector<tolm::game::world::events::thing_created> created;
    w.model().ecs.bus.add_handler<tolm::game::world::events::thing_created>(
        [&](tolm::game::world::events::thing_created& e) { created.push_back(e); });

    // The spelling differs from the template's Crate on purpose: names are matched without regard
    // to case.
    int const by_name = p.create_thing(std::string("cRaTe"), 1, {3, 1, 1}, {});
    EXPECT_EQ(by_name, 3);
    EXPECT_EQ(w.thing(by_name).type, tolm::flags::thing_type::debris);
    EXPECT_EQ(w.thing(by_name).sector, 1);
    EXPECT_EQ(w.thing(by_name).object_data.thing, by_name);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].thing, by_name);
    // Comparing addresses shows that the event refers to the level's own template and not to a
    // copy.
    EXPECT_EQ(&created[0].tpl, &w.level->templates[2]);

    auto const before = w.model().ecs.get_pool<tolm::game::world::components::thing>().size();
    EXPECT_EQ(p.create_thing(-1, 0, {}, {}), -1);
    // Crate, second in the fixture's list, is template 2, so the listed ones are numbered from 1:
    // boxed is 3, rail is 4 and 5 is the first number past the end.
    EXPECT_EQ(p.create_thing(5, 0, {}, {}), -1);
    // Two rooms give sectors 0 and 1, so 2 is just out of range. The next call passes -1 as
    // unsigned, which is the largest value and must be refused as well.
    EXPECT_EQ(p.create_thing(2, 2, {}, {}), -1);
    EXPECT_EQ(p.create_thing(2, static_cast<unsigned int>(-1), {}, {}), -1);
    EXPECT_EQ(p.create_thing(std::string("nosuch"), 0, {}, {}), -1);
    EXPECT_EQ(p.create_thing_at_thing(2, 99), -1);
    EXPECT_EQ(p.create_thing_at_thing(-1, 0), -1);
    EXPECT_EQ(w.model().ecs.get_pool<tolm::game::world::components::thing>().size(), before);
    EXPECT_EQ(created.size(), 1u);
    // The next id is still the next one.
    EXPECT_EQ(p.create_thing(2, 0, {}, {}), 4);
}

TEST_F(thing_creation_test, a_thing_made_at_another_takes_its_place_and_its_frames) {
    auto& p = w.presenter();
    // Template 3 has a model whose insert offset lifts it by 0.5.
    int const id = p.create_thing_at_thing(3, 1);
    auto const& t = w.thing(id);
    EXPECT_EQ(t.position, vec3(3, 1, 1.5f));
    EXPECT_EQ(t.sector, 1);
    EXPECT_EQ(t.orient, w.thing(1).orient);
    // One frame comes from the new thing's template and two from the rail. The template's own
    // frame comes first and keeps its z of 1, while the rail's frames are raised by the insert
    // offset, from 1 to 1.5, like the position.
    ASSERT_EQ(t.frames.size(), 3u);
    EXPECT_EQ(t.frames[0].first, vec3(0, 0, 1));
    EXPECT_EQ(t.frames[1].first, vec3(1, 1, 1.5f));
    EXPECT_EQ(t.frames[2].first, vec3(2, 1, 1.5f));
    EXPECT_EQ(t.frames[2].second, vec3(0, 0, 0));
    // Without a model nothing is shifted.
    int const plain = p.create_thing_at_thing(2, 1);
    EXPECT_EQ(w.thing(plain).position, vec3(3, 1, 1));
    // The crate's template has no frames, so the rail's two are all there is.
    EXPECT_EQ(w.thing(plain).frames.size(), 2u);
    EXPECT_EQ(w.thing(plain).frames[1].first, vec3(2, 1, 1));
}

TEST_F(thing_creation_test, attaching_and_detaching) {
    auto& p = w.presenter();
    w.thing(1).attach_flags = 0x3;
    p.attach_thing_to_thing(1, 2);
    // The flags are replaced, not combined: 0x3 with 0x4 added would be 0x7.
    EXPECT_EQ(w.thing(1).attach_flags, 0x4);
    EXPECT_EQ(w.thing(1).attached_thing, 2);
    EXPECT_EQ(w.thing(1).attached_thing_position, w.thing(2).position);
    p.attach_thing_to_thing(1, 99);
    p.attach_thing_to_thing(99, 1);
    // Neither call with the unknown number 99 has an effect, whichever side it is on.
    EXPECT_EQ(w.thing(1).attached_thing, 2);
    p.detach_thing(1);
    p.detach_thing(-1);
    EXPECT_EQ(w.thing(1).attach_flags, 0);
    // Detaching clears the flags and leaves the old number in place, so attached_thing alone does
    // not tell whether a thing is attached.
    EXPECT_EQ(w.thing(1).attached_thing, 2);
}

// Thing 0 is an actor, 1 debris with a puppet-less template, 2 the player
// stand-in, the player 3; a cog hears damage of things 0 and 1.
class damage_test : public ::testing::Test {
protected:
    damage_test() {
        w.add_cog("hurt.cog", "symbols\nthing a\nthing b\nmessage damaged\nmessage sighted\nend\ncode\n"
                              "damaged: trace(); printint(gethealth(getsenderref())); printint(getparam(1)); "
                              "return;\nsighted: trace(); return;\nend\n");
        level_text level;
        level.templates = {"walkplayer none type=player", "actor none type=actor health=20",
                           "crate none type=debris health=20"};
        level.things = {"actor 1 1 1 0 0 0 0", "crate 1 1 1 0 0 0 0", "walkplayer 1 1 1 0 0 0 0"};
        level.cogs = {"hurt.cog 0 1"};
        w.start(level.build());
        // The handlers are added after the start, so events sent while the level is starting are
        // not recorded. Both write to one list, which keeps the order between kills and sounds.
        w.model().ecs.bus.add_handler<tolm::game::world::events::killed>(
            [this](tolm::game::world::events::killed& e) {
                events.push_back("killed " + std::to_string(e.thing) + " by " + std::to_string(e.killer));
            });
        w.model().ecs.bus.add_handler<tolm::game::world::events::class_sound>(
            [this](tolm::game::world::events::class_sound& e) {
                events.push_back("sound " + std::to_string(static_cast<int>(e.subclass)) + " of " +
                                 std::to_string(e.thing));
            });
    }

    // The damage flags are the same in every test, 0x14, which a cog prints as 20.
    float damage(int thing, float amount, int damager) {
        return w.presenter().damage_thing(thing, amount,
                                          tolm::utility::flag_set<tolm::flags::damage_flag>(0x14u), damager);
    }

    level_world w;
    std::vector<std::string> events;
};

TEST_F(damage_test, the_linked_cogs_hear_the_damage_before_the_health_changes) {
    EXPECT_EQ(damage(1, 5, 3), 0.0f);
    EXPECT_EQ(w.trace_lines(), (lines{"damaged to 0 from thing 1 by thing 3 link 0"}));
    // The amount is passed as parameter 0 and stays a floating value, not an integer.
    EXPECT_EQ(static_cast<float>(w.trace[0].parameters[0]), 5.0f);
    EXPECT_EQ(w.trace[0].parameters[0].get_type(), tolm::cog::vm::type::floating);
    // The crate starts with 20 health, and 20 - 5 = 15.
    EXPECT_EQ(w.thing(1).health, 15.0f);
    // gethealth is not built yet and gives 0; the flags arrive as param 1.
    EXPECT_EQ(w.lines().back(), "20");
    EXPECT_EQ(events, (lines{"sound 60 of 1"}));
}

TEST_F(damage_test, lethal_damage_kills_actors_and_only_hurts_other_things) {
    damage(0, 25, 3);
    damage(1, 25, -1);
    // Both things had 20 health and took 25. The actor is reported as killed by thing 3 and makes
    // no sound event; the crate, no actor, gives the sound event and no kill.
    EXPECT_EQ(events, (lines{"killed 0 by 3", "sound 60 of 1"}));
    EXPECT_EQ(w.thing(0).health, -5.0f);
    // A thing without health hears of it and nothing else happens.
    damage(0, 5, -1);
    damage(1, 5, -1);
    EXPECT_EQ(events.size(), 2u);
    // The actor stays at 20 - 25 = -5 and does not sink to -10, so a second hit neither lowers the
    // health nor reports another kill.
    EXPECT_EQ(w.thing(0).health, -5.0f);
    // Each of the four calls sent one damaged message, also the two on things without health.
    EXPECT_EQ(w.trace.size(), 4u);
    // No damager is read nowhere; no thing, no message.
    EXPECT_EQ(w.trace[1].source, -1);
    damage(99, 5, 3);
    damage(-1, 5, 3);
    EXPECT_EQ(w.trace.size(), 4u);
}

TEST_F(damage_test, a_sighted_thing_is_marked_and_its_cogs_hear_it) {
    w.presenter().thing_sighted(1);
    w.presenter().thing_sighted(-1);
    // The mask picks out the one bit in question, so other flags of the thing do not disturb the
    // check.
    EXPECT_EQ(w.thing(1).thingflags & 0x200, 0x200);
    // A single line also shows that the call with -1 sent nothing.
    EXPECT_EQ(w.trace_lines(), (lines{"sighted to 0 from thing 1 by none -1 link 0"}));
}

} // namespace

namespace {

TEST(placed_things, a_thing_whose_sector_names_none_is_moved_without_a_walk) {
    level_world w;
    w.add_cog("rooms.cog", tracing_cog({"entered", "exited"}, "sector a\n"));
    level_text level;
    level.templates = {"crate none type=debris"};
    level.things = {"crate 1 1 1 0 0 0 0", "crate 1 1 1 0 0 0 0"};
    level.cogs = {"rooms.cog 0"};
    w.start(level.build());
    // These numbers are written in by hand after the start, one past the level's sectors and one
    // negative, because a walk needs a valid sector to start from.
    w.thing(0).sector = 7;
    w.thing(1).sector = -3;
    w.presenter().adjust_thing_pos(0, {1, 1.5f, 1});
    w.presenter().adjust_thing_pos(1, {1, 1.5f, 1});
    w.step(2);
    EXPECT_EQ(w.thing(0).position, vec3(1, 1.5f, 1));
    // The position is updated while the sector keeps its odd value, even after the level has been
    // stepped.
    EXPECT_EQ(w.thing(0).sector, 7);
    EXPECT_EQ(w.thing(1).sector, -3);
    // The cog is linked to sector 0, where both things were placed, so a walk that entered it
    // would have left a line here.
    EXPECT_TRUE(w.trace.empty());
}

} // namespace
