/*
 * Sends things along the frames of their paths and checks where they are, which frame they report
 * and which messages their cog hears. A test loads a small level, starts a move from the cog's
 * script or straight on the presenter, and then advances the world in steps of 16 ms. The expected
 * step counts are worked out from the lengths between frames and the speeds, so they must change
 * together. Scripts, messages and positions are compared at chosen steps, and the last test does
 * the same for sounds in a world of its own.
 */
#include "base/math/rotation.hpp"
#include "cog/message_id.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"
#include "game/world/physics/physics_presenter.hpp"
#include "game/world/scripts/script_presenter.hpp"
#include "game/world/sounds/audio_files.hpp"
#include "game/world/sounds/components/foley.hpp"
#include "game/world/sounds/components/thing_sound.hpp"
#include "game/world/sounds/sound_world.hpp"
#include "game/world/verb_registrar.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using tolm::cog::message_id;
using tolm::cog::vm::value;
using tolm::flags::message_type;
using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using tolm::game::testing::tracing_cog;
using lines = std::vector<std::string>;
using vec3 = tolm::math::vector<3, float>;
namespace components = tolm::game::world::components;

// The door (thing 0) rises from (1, 1, 0.5), frame 0, to (1, 1, 1.3), frame 1,
// turning a quarter of yaw on the way; frames 2 and 3 go on up to 1.5 and
// 1.7. The post (thing 1) has one frame; the crate (thing 2), an actor of
// radius 0.1, stands in the room. The door's cog prints on "arrived" and
// "blocked", and its "user0" handler runs a script given as the cog's
// "user0" text.
std::string door_cog(std::string const& user0) {
    // Both handlers trace, but only arrived prints, so blocked messages do not show in w.lines().
    // The post is linked to the same cog as the door, so its arrivals are traced and printed here
    // too.
    return "symbols\nthing door linkid=1\nthing post linkid=2\nmessage arrived\nmessage blocked\n"
           "message user0\nend\ncode\n"
           "arrived: trace(); print(\"arrived\"); return;\n"
           "blocked: trace(); return;\n"
           "user0: " +
           user0 + " return;\nend\n";
}

level_text door_level() {
    level_text level;
    // The legs are 0.8, 0.2 and 0.2 units long. At speed 8 a step covers 0.8 * 0.016 = 0.0128
    // units, at speed 80 ten times that, and the step counts in the tests follow from this.
    level.templates = {"door none type=cog move=path collide=1 size=0.05 frame=(1/1/0.5:0/0/0) "
                       "frame=(1/1/1.3:0/90/0) frame=(1/1/1.5:0/90/0) frame=(1/1/1.7:0/0/0)",
                       "post none type=cog move=path collide=1 size=0.05 frame=(0.5/0.5/0.5:0/0/0)",
                       "crate none type=actor move=physics collide=1 size=0.1 movesize=0.05"};
    level.things = {"door 1 1 0.5 0 0 0 0", "post 0.5 0.5 0.5 0 0 0 0", "crate 0.3 1.7 0.3 0 0 0 0"};
    level.cogs = {"door.cog 0 1"};
    return level;
}

class path_movement_test : public ::testing::Test {
protected:
    void start(std::string const& user0) {
        w.add_cog("door.cog", door_cog(user0));
        w.start(door_level().build());
    }

    // Runs the script handed to start. The handler runs at once, up to its first wait, so a move
    // it starts is already under way when this returns, with no step in between.
    void user0() {
        w.presenter().get_scripts().send_message(0, message_id::user0, -1, -1, message_type::none, -1,
                                                 message_type::none, value(0), value(0), value(0), value(0));
    }

    std::vector<int> arrival_steps() const {
        std::vector<int> steps;
        for (auto const& e : w.trace) {
            if (e.message == message_id::arrived) {
                steps.push_back(e.step);
            }
        }
        return steps;
    }

    level_world w;
};

// Each waitforstop suspends the script until the door's move ends. The first leg ends in step 63
// and the script resumes in that same step, so the second leg begins with step 64 and, again 63
// steps long, ends in step 126.
TEST_F(path_movement_test, a_door_goes_to_frame_1_and_back_on_time_and_resumes_its_waiting_script) {
    start("movetoframe(door, 1, 8); waitforstop(door); printint(getcurframe(door)); "
          "movetoframe(door, 0, 8); waitforstop(door); printint(getcurframe(door));");
    user0();
    EXPECT_TRUE(w.thing(0).is_moving_to_frame);
    // 0.8 units at 0.8 units per second: one second, 62.5 steps of 16 ms.
    w.step(62);
    EXPECT_TRUE(arrival_steps().empty()) << "not before its time";
    EXPECT_NEAR(w.thing(0).position.z(), 0.5f + 0.8f * 62 * 0.016f, 1e-3f) << "0.8 units per second";
    w.step(1);
    EXPECT_EQ(arrival_steps(), std::vector<int>{63});
    // Sixty-three steps of 0.0128 add up to 0.8064, more than the leg's 0.8, so exact equality
    // holds only because the last step is cut off at the frame.
    EXPECT_EQ(w.thing(0).position, vec3(1, 1, 1.3f)) << "reached exactly";
    EXPECT_EQ(w.thing(0).orient, tolm::math::make_euler(vec3(0, 90, 0)));
    EXPECT_EQ(w.thing(0).current_frame, 1);
    w.step(64);
    EXPECT_EQ(arrival_steps(), (std::vector<int>{63, 126})) << "once per move";
    EXPECT_EQ(w.lines(), (lines{"arrived", "1", "arrived", "0"})) << "the waiter resumes after the message";
    EXPECT_EQ(w.thing(0).position, vec3(1, 1, 0.5f));
    EXPECT_FALSE(w.thing(0).is_moving_to_frame);
    EXPECT_TRUE(w.model().script_model.call_stack.empty());
}

TEST_F(path_movement_test, travel_passes_each_frame_exactly_and_only_the_goal_arrives) {
    start("movetoframe(door, 3, 80);");
    user0();
    std::map<int, vec3> reached;
    // The path of 1.2 units takes about ten steps at 8 units per second. The bound of 60 ends the
    // loop if the move does not.
    for (int k = 0; k < 60 && w.thing(0).is_moving_to_frame; ++k) {
        w.step();
        // emplace keeps the first position stored for a frame, the one held at the end of the step
        // in which current_frame changed. Assignment would overwrite it with positions on the way
        // to the next frame.
        reached.emplace(w.thing(0).current_frame, w.thing(0).position);
    }
    EXPECT_EQ(reached[1], vec3(1, 1, 1.3f));
    EXPECT_EQ(reached[2], vec3(1, 1, 1.5f));
    EXPECT_EQ(reached[3], vec3(1, 1, 1.7f));
    EXPECT_EQ(arrival_steps().size(), 1u);
    EXPECT_EQ(w.lines(), lines{"arrived"});

    // To the frame it is at: by frame 1 and back.
    w.presenter().jump_to_frame({0, w.thing(0)}, 2, 0);
    // jump_to_frame leaves current_frame as it was, so it is set by hand to make frame 2 both the
    // start and the goal.
    w.thing(0).current_frame = 2;
    w.presenter().move_to_frame({0, w.thing(0)}, 2, 80);
    EXPECT_EQ(w.thing(0).next_frame, 1);
    std::vector<int> frames;
    for (int k = 0; k < 60 && w.thing(0).is_moving_to_frame; ++k) {
        w.step();
        if (frames.empty() || frames.back() != w.thing(0).current_frame) {
            frames.push_back(w.thing(0).current_frame);
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(arrival_steps().size(), 2u);
}

TEST_F(path_movement_test, a_pivot_rotation_turns_about_its_frame_backward_when_its_time_is_negative) {
    // Frame 1's position (1, 1, 1.3) is the pivot, its 90 degrees of yaw the
    // turn; the post turns about it from (0.5, 0.5, 0.5).
    start("");
    // The pivot is this frame, at (1, 0.5, 0.5), which puts the post half a unit from it on the -x
    // side. It is added once the level runs because the template gives the post a single frame.
    w.thing(1).frames.push_back({vec3(1, 0.5f, 0.5f), vec3(0, 90, 0)});
    w.thing(1).current_frame = 1;
    w.presenter().rotate_pivot({1, w.thing(1)}, 1, -2);
    EXPECT_EQ(w.thing(1).current_frame, 0);
    EXPECT_TRUE(w.thing(1).is_rotating_pivot);
    w.step(124);
    EXPECT_TRUE(w.thing(1).is_rotating_pivot) << "two seconds";
    w.step(3);
    EXPECT_FALSE(w.thing(1).is_rotating_pivot);
    // (-0.5, 0, 0) from the pivot turned back by a quarter: (0, 0.5, 0), to
    // within the one step's turn that the end adds.
    EXPECT_NEAR(w.thing(1).position.x(), 1.0f, 0.02f);
    // Two seconds are 125 steps, so one step turns 90 / 125 = 0.72 degrees. That shifts a point
    // half a unit from the pivot by about 0.006, well within the 0.02 allowed.
    EXPECT_NEAR(w.thing(1).position.y(), 1.0f, 0.02f);
    EXPECT_FLOAT_EQ(w.thing(1).position.z(), 0.5f);
    vec3 const forward = w.thing(1).orient.transform(vec3(0, 1, 0));
    EXPECT_NEAR(forward.x(), 1.0f, 0.02f) << "turned clockwise seen from above";
}

// Ten steps lift the door by 0.128, to about 0.628. The pause keeps the progress made, and ten
// steps after the resume add the same amount again: the time spent paused is not caught up.
TEST_F(path_movement_test, pause_holds_a_moving_door_and_resume_goes_on_from_there) {
    start("");
    auto& p = w.presenter();
    p.move_to_frame({0, w.thing(0)}, 1, 8);
    w.step(10);
    p.path_move_pause({0, w.thing(0)});
    vec3 const held = w.thing(0).position;
    EXPECT_TRUE(p.is_thing_moving({0, w.thing(0)}));
    EXPECT_EQ(w.presenter().get_physics().get_thing_path_moving_point_velocity(0, held), vec3())
        << "a paused door pushes nothing";
    w.step(10);
    EXPECT_EQ(w.thing(0).position, held);
    p.path_move_resume({0, w.thing(0)});
    vec3 const lent =
        w.presenter().get_physics().get_thing_path_moving_point_velocity(0, vec3(1, 1.05f, 0.7f));
    EXPECT_NEAR(lent.z(), 0.8f, 0.05f) << "its points rise at its speed";
    w.step(10);
    EXPECT_NEAR(w.thing(0).position.z(), held.z() + 0.8f * 10 * 0.016f, 1e-3f);
    // stopthing ends physical motion, not travel.
    p.stop_thing({0, w.thing(0)});
    w.step(1);
    EXPECT_TRUE(w.thing(0).is_moving_to_frame);
}

// The door's centre can come no lower than 0.1 + 0.1 + 0.05 = 0.25, the crate's height plus both
// radii. With the way free, the 1.15 units down would take 90 steps, so 100 are enough to tell a
// held door from a slow one.
TEST_F(path_movement_test, a_blocked_door_holds_and_hears_it_until_the_way_is_free) {
    start("");
    // The crate rests on the floor under the door's way down to 0.15.
    auto& door = w.thing(0);
    door.frames[0].first = vec3(1, 1, 0.15f);
    door.position = vec3(1, 1, 1.3f);
    door.current_frame = 1;
    w.thing(2).position = vec3(1, 1, 0.1f);
    w.presenter().move_to_frame({0, door}, 0, 8);
    w.step(100);
    float const held = w.thing(0).position.z();
    EXPECT_NEAR(held, 0.25f, 0.015f) << "it stops on the crate";
    std::size_t const before = w.trace.size();
    w.step(5);
    EXPECT_EQ(w.trace_lines(before), (lines(5, "blocked to 0 from thing 0 by none -1 link 1")));
    EXPECT_FLOAT_EQ(w.thing(0).position.z(), held);
    EXPECT_NEAR(w.thing(2).position.z(), 0.1f, 0.01f) << "the crate does not give way";
    EXPECT_TRUE(arrival_steps().empty());
    // With the crate gone the door goes on down.
    w.thing(2).position = vec3(0.3f, 0.3f, 0.1f);
    // About 0.1 units are left, eight steps at this speed. No new move_to_frame is needed, since
    // the blocked move stays in force.
    w.step(20);
    EXPECT_EQ(arrival_steps().size(), 1u);
    EXPECT_EQ(w.thing(0).position, vec3(1, 1, 0.15f));
}

TEST_F(path_movement_test, speeds_and_durations_that_would_never_arrive_end_their_move) {
    start("waitforstop(door); print(\"woken\");");
    struct row {
        char const* what;
        float speed;
    };
    float const inf = std::numeric_limits<float>::infinity();
    for (auto const& r : std::vector<row>{{"a speed of 0", 0.0f},
                                          {"a negative speed", -8.0f},
                                          {"a speed not a number", std::nanf("")},
                                          {"a speed too small to move by in floats", 1e-30f},
                                          {"an infinite speed", inf}}) {
        auto& door = w.thing(0);
        door.position = vec3(1, 1, 0.5f);
        door.current_frame = 0;
        std::size_t const printed = w.lines().size();
        w.presenter().move_to_frame({0, door}, 1, r.speed);
        // The move has to be started before this, so that waitforstop finds the door moving and
        // waits. The wait must then end even though the speed could not bring the door to its
        // goal.
        user0();
        w.step(3);
        EXPECT_FALSE(w.thing(0).is_moving_to_frame) << r.what;
        EXPECT_EQ(w.thing(0).position, vec3(1, 1, 1.3f)) << r.what;
        lines const all = w.lines();
        EXPECT_EQ(lines(all.begin() + static_cast<long>(printed), all.end()), (lines{"arrived", "woken"}))
            << r.what;
    }
    // A rotation whose elapsed time no longer grows by a step ends.
    auto& post = w.thing(1);
    w.presenter().rotate_pivot({1, post}, 0, 1);
    // In a pivot rotation path_speed holds the duration in seconds and path_progress the time
    // elapsed. Floats near 1e9 lie 64 apart, so adding 0.016 changes nothing and the elapsed time
    // could not reach the duration by counting.
    post.path_speed = 1e30f;
    post.path_progress = 1e9f;
    w.step(1);
    EXPECT_FALSE(w.thing(1).is_rotating_pivot);
    // Durations of no usable length take a second.
    for (float const time : {0.0f, inf, std::nanf("")}) {
        w.presenter().rotate_pivot({1, w.thing(1)}, 0, time);
        EXPECT_EQ(w.thing(1).path_speed, 1.0f) << time;
    }
}

TEST_F(path_movement_test, frames_the_thing_lacks_are_refused) {
    start("");
    auto& p = w.presenter();
    vec3 const at = w.thing(0).position;
    for (int const frame : {-1, 4, 1000}) {
        p.move_to_frame({0, w.thing(0)}, frame, 8);
        p.rotate_pivot({0, w.thing(0)}, frame, 1);
        p.jump_to_frame({0, w.thing(0)}, frame, 0);
        EXPECT_FALSE(w.thing(0).is_moving_to_frame || w.thing(0).is_rotating_pivot) << frame;
        EXPECT_EQ(w.thing(0).position, at) << frame;
    }
    // A sector the level lacks too.
    p.jump_to_frame({0, w.thing(0)}, 2, 5);
    EXPECT_EQ(w.thing(0).position, at);
    // A thing of one frame sent to it arrives where it is.
    p.move_to_frame({1, w.thing(1)}, 0, 8);
    EXPECT_EQ(w.thing(1).next_frame, 0);
    w.step(1);
    EXPECT_FALSE(w.thing(1).is_moving_to_frame);
    EXPECT_EQ(w.thing(1).position, vec3(0.5f, 0.5f, 0.5f));
    // The one line comes from the post, so the refused moves of the door sent no message.
    EXPECT_EQ(w.lines(), lines{"arrived"});
}

// Starts the world itself because the level needs a second cog, which listens for sector messages.
// The empty trace after a step rules out arrived as well as entered and exited.
TEST_F(path_movement_test, jump_to_frame_places_without_messages_or_a_new_current_frame) {
    w.add_cog("room.cog", tracing_cog({"entered", "exited"}, "sector room linkid=3"));
    w.add_cog("door.cog", door_cog(""));
    level_text level = door_level();
    level.cogs.push_back("room.cog 0");
    w.start(level.build());
    w.presenter().jump_to_frame({0, w.thing(0)}, 2, 0);
    EXPECT_EQ(w.thing(0).position, vec3(1, 1, 1.5f));
    EXPECT_EQ(w.thing(0).orient, tolm::math::make_euler(vec3(0, 90, 0)));
    EXPECT_EQ(w.presenter().get_cur_frame({0, w.thing(0)}), 0);
    w.step(1);
    EXPECT_TRUE(w.trace.empty());
}

// Start, moving and stop sounds of a door with a sound class.
TEST(path_movement_sound_test, a_door_starts_loops_and_stops_its_class_sounds) {
    tolm::game::testing::sound_world w;
    for (std::string const name : {"start", "loop", "stop"}) {
        // The start tone has to outlast the whole move, since it is still expected once the door
        // has stopped.
        w.add_file("sound/" + name + ".wav", tolm::game::testing::wav_tone(5.0));
    }
    w.add_file("misc/snd/door.snd", "startmove start.wav\nstopmove stop.wav\nmoving loop.wav 0x1\n");
    level_text level;
    level.templates = {"door none type=cog move=path soundclass=door.snd frame=(1/1/0.5:0/0/0) "
                       "frame=(1/1/0.9:0/0/0)"};
    level.things = {"door 1 1 0.5 0 0 0 0"};
    w.start(level);
    std::map<sf::SoundBuffer const*, std::string> names;
    for (std::string const name : {"start", "loop", "stop"}) {
        names[&w.content->get_asset<tolm::content::assets::sound>(w.id(name + ".wav")).buffer] = name;
    }
    // Names the sounds tied to thing 0, telling them apart by the address of their buffer and
    // leaving out those with a stop delay set. The list is sorted so that the comparison does not
    // depend on the order of the components.
    auto const heard = [&] {
        std::vector<std::string> all;
        for (auto const& tie :
             w.model().ecs.find_component<tolm::game::world::sounds::components::thing_sound>(0)) {
            if (auto const* const s = w.sound(tie.value.sound); s != nullptr && s->stop_delay <= 0.0f) {
                all.push_back(names[s->audio.getBuffer()]);
            }
        }
        std::sort(all.begin(), all.end());
        return all;
    };

    w.presenter().move_to_frame({0, w.thing(0)}, 1, 8);
    w.step(1);
    EXPECT_EQ(heard(), (lines{"loop", "start"}));
    auto const foley = w.model().ecs.find_component<tolm::game::world::sounds::components::foley>(0);
    ASSERT_FALSE(foley.empty());
    auto const loop = foley.begin()->value.sound;
    EXPECT_TRUE(w.sound(loop)->started);
    // The door climbs 0.4 units at 0.8 per second, which is 31.25 steps: it still moves after 31,
    // and the single step below ends the move.
    w.step(30);
    EXPECT_TRUE(w.thing(0).is_moving_to_frame);
    EXPECT_EQ(heard(), (lines{"loop", "start"}));
    w.step(1);
    EXPECT_FALSE(w.thing(0).is_moving_to_frame);
    EXPECT_EQ(heard(), (lines{"start", "stop"})) << "the loop stops, the stop sound plays";
}

} // namespace
