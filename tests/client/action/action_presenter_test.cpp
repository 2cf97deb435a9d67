// The action presenter fed with key and button states through the frame's
// window input, over a one-room level: what each control does to the player,
// the inventory, the camera and the run.
#include "base/diagnostics/stored_report.hpp"
#include "base/events/exit.hpp"
#include "base/events/window_focus.hpp"
#include "client/action/action_presenter.hpp"
#include "client/action/action_view.hpp"
#include "client/application.hpp"
#include "client/data_folder.hpp"
#include "game/world/camera/camera_model.hpp"
#include "game/world/inventory/inventory_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "support/frame_harness.hpp"
#include "support/x_display.hpp"

#include <SFML/Window/Keyboard.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using key = sf::Keyboard::Key;
using lines = std::vector<std::string>;
using vec3 = tolm::math::vector<3, float>;

int code(key k) {
    return static_cast<int>(k);
}

// A bin's cog that prints each message it gets with the bin's name and the
// sender; "autoselect" is answered with a yes.
std::string bin_cog(std::string const& name) {
    std::string text = "symbols\nmessage autoselect\nmessage activated\nmessage deactivated\nend\ncode\n";
    for (std::string const m : {"autoselect", "activated", "deactivated"}) {
        // A handler prints two lines, so one message shows up in the output as a pair such as "gun
        // activated" and "0".
        text += m + ":\n    Print(\"" + name + " " + m + "\");\n    PrintInt(GetSenderRef());\n";
        text += m == "autoselect" ? "    ReturnEx(1);\n" : "";
        text += "    return;\n";
    }
    return text + "end\n";
}

class action_presenter_test : public ::testing::Test {
protected:
    // Sends std::cout to the printed buffer for the length of a test. This works in the
    // initializer list because printed is declared before previous and so already exists.
    action_presenter_test() : previous(std::cout.rdbuf(printed.rdbuf())) {
        tolm::test::hold_x_display();
        // The player starts 0.2 before the y = 1 wall (surface 5), which the
        // level cog links as a door.
        std::string level = tolm::test::one_room_level;
        // replace_first does nothing when the text is not found, so both search strings must match
        // the shared level text exactly.
        boost::algorithm::replace_first(level, "start 0.5 0.5 0.2", "start 0.5 0.8 0.2");
        boost::algorithm::replace_first(level, "0: level.cog\n", "0: level.cog 5\n");
        tolm::writers::gob_writer gob;
        gob.add("episode.jk", "\"Test Episode\"\nTYPE 1\nSEQ 1\n1: 1 1 LEVEL test.jkl 0 0 -1 -1\nend\n")
            .add("jkl\\test.jkl", level)
            .add("cog\\level.cog",
                 "symbols\nsurface door linkid=2\nmessage activated\nmessage damaged\nend\ncode\n"
                 "activated:\n    Print(\"door opens\");\n    return;\n"
                 "damaged:\n    Print(\"door hit\");\n    return;\nend\n")
            .add("misc\\items.dat", "gun 1 0 1 0x24 cog=gun.cog\nrifle 10 0 1 0x24 cog=rifle.cog\n"
                                    "ammo 11 0 50 0x20\ntool 42 0 1 0x20 cog=tool.cog\nend\n")
            .add("cog\\gun.cog", bin_cog("gun"))
            .add("cog\\rifle.cog", bin_cog("rifle"))
            .add("cog\\tool.cog", bin_cog("tool"));
        data.add_episode("test.gob", gob);
        files = std::make_unique<tolm::content::vfs::virtual_file_system>(
            data.path() / "game/restricted", data.path() / "game/resource", data.path() / "game/episode",
            report);
        app = std::make_unique<tolm::client::application>(*files, report, "Test Episode", "test.jkl", clock,
                                                          input);
        tolm::test::pin_gl_driver();
        app->get_event_bus().add_handler<tolm::events::exit>([this](tolm::events::exit&) { ++exits; });
        app->startup(app->get_event_bus(), app->get_content_manager());
        presenter = app->get_action_view().presenter;
        // Drops whatever the startup printed, so a test sees only the output of its own steps.
        printed.str("");
    }

    // The old buffer must be back before the members go, or std::cout would keep a pointer to the
    // destroyed printed stream.
    ~action_presenter_test() override { std::cout.rdbuf(previous); }

    // One update step of the frame's input with these keys held.
    void step(std::set<int> keys, std::set<int> buttons = {}) {
        // The sets replace the former ones, so a key or button left out of a call counts as let go
        // in that step. Calling step({}) releases everything.
        input.keys = std::move(keys);
        input.buttons = std::move(buttons);
        // Each step lasts 16 ms and starts where the last one ended.
        tolm::utility::time const time(now + 16, now);
        now += 16;
        presenter->handle_mouse_input(time);
        presenter->handle_keyboard_input(time);
    }

    // The lines printed since the last call.
    lines take_printed() {
        lines result;
        std::istringstream in(printed.str());
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        printed.str("");
        return result;
    }

    tolm::game::world::level_presenter& level() { return *app->get_level_state().current; }
    // Looks the player up on each call, through the current level and its local player index, so
    // no reference is kept between steps.
    tolm::game::world::components::thing& player() {
        return level().get_model().get_thing(level().get_local_player_thing());
    }
    tolm::game::world::inventory::inventory_presenter& inventory() { return level().get_inventory(); }

    std::ostringstream printed;
    std::streambuf* previous;
    // Members are destroyed in reverse order, so app goes before the files, clock and input it was
    // given, and files before the data folder it reads.
    tolm::test::data_folder data;
    tolm::diagnostics::stored_report report;
    std::unique_ptr<tolm::content::vfs::virtual_file_system> files;
    tolm::test::scripted_clock clock;
    tolm::test::scripted_input input;
    std::unique_ptr<tolm::client::application> app;
    // Belongs to the application's action view and is fetched after startup; it must not be used
    // once app is gone.
    tolm::client::action::action_presenter* presenter = nullptr;
    std::uint32_t now = 1000;
    int exits = 0;
};

TEST_F(action_presenter_test, held_keys_walk_the_player_and_fly_on_every_step) {
    // The steps below go through this pointer, so the test has to end here if it is null.
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(input.placed.back(), (tolm::math::vector<2, int>(640, 360))) << "the start centres the cursor";
    struct row {
        std::set<int> keys;
        vec3 thrust;
    };
    // One over the square root of two: two keys at right angles give a thrust of length 1, not
    // 1.414, while opposite keys cancel out.
    float const diagonal = 0.70710677f;
    for (auto const& r : {row{{code(key::W), code(key::D)}, vec3(diagonal, diagonal, 0)},
                          row{{code(key::W), code(key::S)}, vec3()}, row{{code(key::A)}, vec3(-1, 0, 0)},
                          row{{code(key::S)}, vec3(0, -1, 0)}, row{{}, vec3()}}) {
        step(r.keys);
        EXPECT_NEAR(player().thrust.x(), r.thrust.x(), 1e-6f);
        EXPECT_NEAR(player().thrust.y(), r.thrust.y(), 1e-6f);
        EXPECT_EQ(player().thrust.z(), 0.0f);
    }
    float const rising = player().vel.z();
    step({code(key::F)});
    step({code(key::F)});
    // Two steps add 0.2, or 0.1 each, with no release in between.
    EXPECT_NEAR(player().vel.z(), rising + 0.2f, 1e-6f) << "flies on every step the key is held";
}

TEST_F(action_presenter_test, pressed_keys_act_once_per_press) {
    // E activates the door in front, once while held.
    step({code(key::E)});
    step({code(key::E)});
    // The first line does not come from the level cog, which prints just "door opens". The second
    // step adds nothing, as E is still held.
    EXPECT_EQ(take_printed(), (lines{"ACTIVATE SURFACE: 5", "door opens"}));
    step({});
    step({code(key::Z)});
    EXPECT_EQ(take_printed(), (lines{"door hit"}));

    // Left control crouches until it is let go; the right one does not.
    step({code(key::LControl)});
    // The crouch shows as this one bit of physflags, masked out because the other bits are of no
    // interest here.
    EXPECT_EQ(player().physflags & 0x10000, 0x10000);
    step({code(key::LControl)});
    EXPECT_EQ(player().physflags & 0x10000, 0x10000);
    step({});
    EXPECT_EQ(player().physflags & 0x10000, 0);
    step({code(key::RControl)});
    EXPECT_EQ(player().physflags & 0x10000, 0);

    step({code(key::Space)});
    EXPECT_EQ(player().thrust.z(), player().jumpspeed);

    auto const& cameras = level().get_model().camera_model;
    step({code(key::F1)});
    EXPECT_EQ(cameras.current_camera, 1);
    // Still held, so the camera stays at 1, and the press after the release returns it to 0. If a
    // held key counted, the three steps would give 1, 0, 1 and the last check would fail.
    step({code(key::F1)});
    step({});
    step({code(key::F1)});
    EXPECT_EQ(cameras.current_camera, 0);

    // Read while the player still stands at the start; the move on the next line gives R something
    // to undo.
    vec3 const start = player().position;
    player().position = vec3(0.3f, 0.3f, 0.5f);
    step({code(key::R)});
    EXPECT_EQ(player().position, start) << "respawns at the one start";

    EXPECT_EQ(exits, 0);
    step({code(key::Escape)});
    EXPECT_EQ(exits, 1);
}

TEST_F(action_presenter_test, inventory_keys_drive_the_bins_that_exist) {
    int const p = level().get_local_player_thing();
    // G fills bins 1 to 15; those that items.dat lacks are passed over.
    step({code(key::G)});
    EXPECT_EQ(inventory().get_inv(p, 1), 1);
    // 50 is the greatest amount items.dat gives for bin 11, as 1 is for bin 1.
    EXPECT_EQ(inventory().get_inv(p, 11), 50);
    // Lowers the amount by hand, so a second fill would show.
    inventory().set_inv(p, 11, 3);
    step({code(key::G)});
    EXPECT_EQ(inventory().get_inv(p, 11), 3) << "held: no second fill";
    step({});
    step({code(key::G)});
    EXPECT_EQ(inventory().get_inv(p, 11), 50);

    // Num1 asks for bin 1 and Num0 for bin 10. Num5 finds no bin 5 and prints nothing. F2 and its
    // release account for the tool's two messages, sent with its bin number 42, while autoselect
    // comes with sender -1.
    step({code(key::Num1)});
    step({code(key::Num0)});
    step({code(key::Num5)});
    step({code(key::F2)});
    step({});
    EXPECT_EQ(take_printed(),
              (lines{"gun autoselect", "-1", "rifle autoselect", "-1", "tool activated", "42", "tool deactivated",
                     "42"}));

    // The buttons fire the current weapon's modes 0 and 1.
    inventory().set_cur_inv_weapon(p, 1);
    step({}, {0});
    step({}, {0});
    // Button 0 is missing from this set, so the step both ends mode 0 and starts mode 1, in that
    // order. The next step ends mode 1, and buttons 2 to 4 add no message. The number printed
    // after each message is the mode.
    step({}, {1});
    step({}, {2, 3, 4});
    step({});
    EXPECT_EQ(take_printed(), (lines{"gun activated", "0", "gun deactivated", "0", "gun activated", "1",
                                     "gun deactivated", "1"}));
}

TEST_F(action_presenter_test, the_mouse_turns_the_view_while_the_window_has_the_focus) {
    // A known pitch to start from, as the mouse changes it by an amount and the check is on the
    // result.
    player().headpitch = 0.0f;
    input.mouse_position = {640 + 64, 360 + 32};
    step({});
    // A tenth of half the width to the right: -0.1 x 20000 x 0.016, as a rate.
    EXPECT_FLOAT_EQ(player().angvel.y(), -32.0f * 60.0f);
    // The 32 pixels below the centre turn the head by 16, half a unit a pixel like the 32 for 64
    // pixels sideways. The pitch is changed directly, so it has no factor of 60.
    EXPECT_FLOAT_EQ(player().headpitch, -16.0f);
    EXPECT_EQ(input.mouse_position, (tolm::math::vector<2, int>(640, 360))) << "put back to the centre";
    // With the cursor back at the centre the offset is zero. The turn rate is overwritten with 0,
    // while the pitch keeps what it had.
    step({});
    EXPECT_EQ(player().angvel.y(), 0.0f) << "at the centre: no turn";
    EXPECT_FLOAT_EQ(player().headpitch, -16.0f);

    // Without the focus nothing of the mouse or the keyboard acts: no turn,
    // the cursor stays, held keys and buttons read as up.
    step({code(key::LControl)});
    app->get_event_bus().fire_event(tolm::events::window_focus{false});
    // Counts the cursor placements so far; without the focus the count must not grow, even with
    // the mouse far from the centre.
    std::size_t const placed = input.placed.size();
    input.mouse_position = {10, 10};
    inventory().set_cur_inv_weapon(level().get_local_player_thing(), 1);
    // The result is dropped on purpose: this empties the buffer, so the later check covers the
    // steps without focus alone.
    take_printed();
    step({code(key::W), code(key::LControl)}, {0});
    EXPECT_EQ(input.placed.size(), placed);
    EXPECT_EQ(player().angvel.y(), 0.0f);
    EXPECT_EQ(player().thrust, vec3());
    EXPECT_EQ(player().physflags & 0x10000, 0) << "the held crouch ends";
    step({code(key::Escape)});
    EXPECT_EQ(exits, 0);
    EXPECT_TRUE(take_printed().empty());

    app->get_event_bus().fire_event(tolm::events::window_focus{true});
    // Puts the mouse at the centre so that it causes no turn. W and button 0 must act in the very
    // first step after the focus returns.
    input.mouse_position = {640, 360};
    step({code(key::W)}, {0});
    EXPECT_EQ(player().thrust, vec3(0, 1, 0));
    EXPECT_EQ(take_printed(), (lines{"gun activated", "0"}));
}

} // namespace
