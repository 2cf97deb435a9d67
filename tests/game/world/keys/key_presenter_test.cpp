#include "game/content/assets/puppet.hpp"
#include "game/world/components/puppet_animations.hpp"
#include "key_world.hpp"
#include "recording_visitor.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::Pair;
using tolm::flags::puppet_submode_type;
using tolm::game::testing::key_world;
using tolm::game::testing::recording_visitor;
using tolm::game::world::keys::get_node_track;
using tolm::game::world::keys::key_model;
using tolm::game::world::keys::node_pose;
using key_flags = tolm::utility::flag_set<tolm::flags::key_flag>;
using node_type = tolm::utility::flag_set<tolm::flags::mesh_node_type>;
using vec3 = tolm::math::vector<3, float>;

node_type const track_0(0x1);
node_type const track_1(0x20);
node_type const track_2(0);

void expect_near(vec3 const& actual, vec3 const& expected, char const* what) {
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(actual[i], expected[i], 2e-3f) << what << " component " << i;
    }
}

class key_presenter_test : public ::testing::Test, protected key_world {
protected:
    // A puppet whose mode 0 stands on `turn` with the priorities (1, 5).
    tolm::content::assets::puppet puppet;

    int add_puppet_thing() {
        puppet.modes[0][0] = {&manager.get_asset<tolm::content::assets::animation>(turn), key_flags(0), 1, 5};
        int const id = add_thing();
        thing(id).puppet = &puppet;
        model.ecs.emplace_component<tolm::game::world::components::puppet_animations>(
            id, puppet, tolm::flags::puppet_mode_type(0));
        return id;
    }

    node_pose pose(int id, node_type type) const { return presenter.get_node_frame(id, 0, type); }
};

// The frame and pose of node 0 after some steps of 16 ms: the key turns
// node 0 by 10 degrees of yaw per frame up to frame 5 and back after it, and
// moves it 0.1 along x per frame, then 0.5 along y per frame from (0, 0.5, 0).
TEST_F(key_presenter_test, the_flags_and_speed_of_a_key_choose_its_frame_and_pose) {
    struct row {
        unsigned flags;
        double speed;
        int steps;
        double frame;
        vec3 orientation;
        vec3 position;
    };
    row const rows[] = {
        {0, 1.0, 1, 0.16, {0, 1.6f, 0}, {0.016f, 0, 0}}, {0, 1.0, 70, 1.2, {0, 12, 0}, {0.12f, 0, 0}},
        {0, 2.5, 30, 2.0, {0, 20, 0}, {0.2f, 0, 0}},     {0, 0.0, 9, 0.0, {0, 0, 0}, {0, 0, 0}},
        {0x1, 10.0, 6, 9.6, {0, 4, 0}, {0, 2.8f, 0}},    {0x1, 10.0, 7, 0.0, {0, 0, 0}, {0, 0, 0}},
        {0x4, 10.0, 8, 10.0, {0, 0, 0}, {0, 3, 0}},      {0x2, 10.0, 8, 12.8, {0, -28, 0}, {0, 4.4f, 0}},
    };
    for (auto const& r : rows) {
        int const id = add_thing();
        int const key = presenter.play_key(id, turn, 1, key_flags(r.flags));
        ASSERT_NE(key, -1);
        this->key(key)->speed = r.speed;
        step(r.steps);

        int const mix = thing(id).key_mix;
        EXPECT_NEAR(this->key(key)->frame, r.frame, 1e-6) << "flags " << r.flags << " speed " << r.speed;
        auto const& track = model.key_model.mixes.get_pool_object(mix).get_value().tracks[0];
        EXPECT_NEAR(track.frame, r.frame, 1e-6);
        node_pose const p = pose(mix, track_0);
        expect_near(p.orientation, r.orientation, "orientation");
        expect_near(p.position, r.position, "position");

        // The walk places node 0's mesh by that pose.
        recording_visitor visitor;
        presenter.visit_mesh_node(visitor, five, mix, 0, nullptr, 0.0f);
        float const yaw = r.orientation.y() * 0.0174532924f;
        expect_near(visitor.place(0, {0, 0, 0}), r.position, "root origin");
        expect_near(visitor.place(0, {1, 0, 0}), r.position + vec3(std::cos(yaw), std::sin(yaw), 0),
                    "root x");
    }
}

TEST_F(key_presenter_test, a_key_that_ends_at_its_end_frees_itself_and_leaves_the_tracks) {
    int const id = add_thing();
    int const key = presenter.play_key(id, turn, 1, key_flags(0x24));
    this->key(key)->speed = 10.0;
    step(6);
    ASSERT_NE(this->key(key), nullptr);
    step();
    // Reaching frame 10 freed it in the step, before it took the tracks:
    // they keep the frame of the step before.
    EXPECT_EQ(this->key(key), nullptr);
    EXPECT_EQ(keys_playing(), 0);
    auto const& track = model.key_model.mixes.get_pool_object(thing(id).key_mix).get_value().tracks[0];
    EXPECT_NEAR(track.frame, 9.6, 1e-6);

    // With 0x1 as well the key also ends when it steps past its end.
    int const resting = presenter.play_key(id, turn, 1, key_flags(0x21));
    this->key(resting)->speed = 10.0;
    step(7);
    EXPECT_EQ(this->key(resting), nullptr);
}

TEST_F(key_presenter_test, markers_fire_in_order_across_a_loop) {
    int const id = add_thing();
    std::vector<std::pair<int, int>> fired;
    int steps = 0;
    on_marker = [&](auto& e) { fired.emplace_back(steps, static_cast<int>(e.marker)); };
    presenter.play_key(id, turn, 1, key_flags(0));
    for (steps = 1; steps <= 100; ++steps) {
        step();
    }
    // Frame 0 fires in the first update; across the loop's end (9.92 to
    // 10.08) frame 0 and 9.95 fire in the animation's order.
    EXPECT_THAT(fired, ElementsAre(Pair(1, 1), Pair(32, 2), Pair(63, 1), Pair(63, 8), Pair(94, 2)));
    for (auto const& [thing_id, type] : markers) {
        EXPECT_EQ(thing_id, id);
    }

    // A key that rests on frame 0 past its end fires nothing again.
    presenter.stop_all_mix_keys(thing(id).key_mix);
    markers.clear();
    on_marker = nullptr;
    int const rest = presenter.play_key(id, turn, 1, key_flags(0x1));
    this->key(rest)->speed = 10.0;
    step(7);
    EXPECT_EQ(markers.size(), 3u);
    step(10);
    EXPECT_EQ(markers.size(), 3u);
}

TEST_F(key_presenter_test, the_markers_of_a_mix_of_no_thing_are_reported_for_thing_0) {
    int const mix = presenter.create_key_mix();
    EXPECT_NE(presenter.play_mix_key(mix, turn, 0, key_flags(0)), -1);
    step();
    EXPECT_THAT(markers, ElementsAre(Pair(0, 1)));
    EXPECT_EQ(presenter.play_mix_key(mix + 1, turn, 0, key_flags(0)), -1);
}

TEST_F(key_presenter_test, the_newest_key_of_equal_priority_shows_and_hands_back_with_a_fade) {
    int const id = add_thing();
    int const first = presenter.play_key(id, turn, 2, key_flags(0));
    int const second = presenter.play_key(id, still, 2, key_flags(0));
    int const mix = thing(id).key_mix;
    step();
    // The track showed nothing before: the still key shows unblended, even
    // though the older key took the tracks first in this update.
    for (node_type const type : {track_0, track_1, track_2}) {
        EXPECT_EQ(
            model.key_model.mixes.get_pool_object(mix).get_value().tracks[get_node_track(type)].animation,
            &manager.get_asset<tolm::content::assets::animation>(still));
    }
    expect_near(pose(mix, track_0).orientation, {0, 90, 0}, "still");
    expect_near(pose(mix, track_0).position, {2, 0, 0}, "still");

    presenter.stop_key(-1, second, 0.0f);
    step();
    // The turning key takes the tracks back, halfway from the still pose.
    node_pose const fading = pose(mix, track_0);
    expect_near(fading.orientation, {0, 0.5f * 90 + 0.5f * 3.2f, 0}, "fading");
    expect_near(fading.position, {0.5f * 2 + 0.5f * 0.032f, 0, 0}, "fading");
    // Still blended in the 15th update after the change, dropped in the 16th.
    step(15);
    auto const& track = model.key_model.mixes.get_pool_object(mix).get_value().tracks[0];
    EXPECT_NE(track.previous_animation, nullptr);
    EXPECT_NEAR(track.blend, 0.02, 1e-9);
    step();
    EXPECT_EQ(track.previous_animation, nullptr);
    EXPECT_NE(this->key(first), nullptr);
}

TEST_F(key_presenter_test, each_track_shows_the_key_of_its_highest_priority) {
    int const id = add_puppet_thing();
    // The stand entry's priorities (1, 5) give the tracks (5, 1, 5).
    int const walk = presenter.play_mode(id, puppet_submode_type::stand);
    ASSERT_NE(walk, -1);
    EXPECT_THAT(this->key(walk)->priority, ElementsAre(5, 1, 5));
    presenter.play_key(id, still, 3, key_flags(0));
    step();

    int const mix = thing(id).key_mix;
    expect_near(pose(mix, track_0).orientation, {0, 1.6f, 0}, "node type 0x1 reads track 0");
    expect_near(pose(mix, track_1).orientation, {0, 90, 0}, "node type 0x20 reads track 1");
    expect_near(pose(mix, track_2).orientation, {0, 1.6f, 0}, "other nodes read track 2");
    // The weaker walk key comes first in the pool in every update; track 1
    // goes on showing the still key alone, with no fade from the walk key.
    step(20);
    auto const& track = model.key_model.mixes.get_pool_object(mix).get_value().tracks[1];
    EXPECT_EQ(track.previous_animation, nullptr);
    expect_near(pose(mix, track_1).orientation, {0, 90, 0}, "track 1 later");

    // The walk reads each node's track by its type: node 0 (0x1) turns with
    // the walk key, node 1 (0x20) stands in the still key's node 1, which it
    // does not animate: the zero pose, at its parent's origin.
    recording_visitor visitor;
    presenter.visit_mesh_node(visitor, five, mix, 0, nullptr, 0.0f);
    EXPECT_THAT(visitor.nodes(), ElementsAre(0, 1, 3, 4));
    expect_near(visitor.place(1, {0, 0, -1}), visitor.place(0, {0, 0, 0}), "node 1 at the zero pose");
}

TEST_F(key_presenter_test, a_stop_timer_runs_out_at_the_start_of_an_update) {
    int const id = add_thing();
    int const key = presenter.play_key(id, turn, 1, key_flags(0));
    presenter.stop_key(id, key, 0.05f);
    step(3);
    // 0.05 - 3 x 0.016 is still above 0: it took part in three updates.
    ASSERT_NE(this->key(key), nullptr);
    EXPECT_NEAR(this->key(key)->frame, 0.48, 1e-6);
    step();
    EXPECT_EQ(this->key(key), nullptr);
}

TEST_F(key_presenter_test, ids_that_name_nothing_are_refused_without_changing_a_pool) {
    int const id = add_thing();
    int const model_asset = manager.load_id<tolm::content::assets::model>("five.3do", std::cref(palette));
    for (int const bad_key : {-1, model_asset, 9999}) {
        EXPECT_EQ(presenter.play_key(id, bad_key, 1, key_flags(0)), -1);
        EXPECT_EQ(presenter.get_key_len(bad_key), 0.0f);
    }
    EXPECT_EQ(presenter.play_key(-1, turn, 1, key_flags(0)), -1);
    EXPECT_EQ(presenter.play_key(12345, turn, 1, key_flags(0)), -1);
    EXPECT_EQ(thing(id).key_mix, -1);
    EXPECT_EQ(presenter.GetThingMixId(-1), -1);

    // Without a puppet, playmode makes no mix; a submode the puppet lacks,
    // or one out of range, starts nothing.
    EXPECT_EQ(presenter.play_mode(id, puppet_submode_type::stand), -1);
    EXPECT_EQ(thing(id).key_mix, -1);
    int const puppeted = add_puppet_thing();
    EXPECT_EQ(presenter.play_mode(puppeted, puppet_submode_type::walk), -1);
    EXPECT_EQ(presenter.play_mode(puppeted, puppet_submode_type(64)), -1);
    EXPECT_EQ(presenter.play_mode(puppeted, puppet_submode_type(-1)), -1);
    EXPECT_EQ(thing(puppeted).key_mix, -1);
    EXPECT_EQ(keys_playing(), 0);

    // Stopping what names nothing changes nothing.
    int const key = presenter.play_key(id, turn, 1, key_flags(0));
    for (int const bad_id : {-1, key + 1, 1 << 16, std::numeric_limits<int>::max()}) {
        presenter.stop_key(id, bad_id, 0.0f);
        presenter.stop_all_mix_keys(bad_id);
    }
    EXPECT_NE(this->key(key), nullptr);
}

TEST_F(key_presenter_test, a_stale_key_id_does_not_stop_the_newer_key_in_its_slot) {
    int const id = add_thing();
    int const old = presenter.play_key(id, turn, 1, key_flags(0));
    EXPECT_EQ(old, 0);
    presenter.stop_key(id, old, 0.0f);
    int const newer = presenter.play_key(id, still, 1, key_flags(0));
    EXPECT_NE(newer, old);
    EXPECT_EQ(this->key(old), nullptr);

    presenter.stop_key(id, old, 0.0f);
    presenter.stop_key(id, old, 0.5f);
    ASSERT_NE(this->key(newer), nullptr);
    EXPECT_EQ(this->key(newer)->stop_timer, 0.0f);
    presenter.stop_key(id, newer, 0.0f);
    EXPECT_EQ(this->key(newer), nullptr);
    EXPECT_EQ(keys_playing(), 0);
}

TEST_F(key_presenter_test, expunging_frees_the_keys_and_the_mix_of_the_thing) {
    int const id = add_thing();
    int const other = add_thing();
    int const a = presenter.play_key(id, turn, 1, key_flags(0));
    int const b = presenter.play_key(id, still, 1, key_flags(0));
    int const c = presenter.play_key(other, still, 1, key_flags(0));
    int const mix = thing(id).key_mix;

    presenter.expunge_thing_animations(id);
    EXPECT_EQ(this->key(a), nullptr);
    EXPECT_EQ(this->key(b), nullptr);
    EXPECT_NE(this->key(c), nullptr);
    EXPECT_EQ(model.key_model.find_mix(mix), nullptr);
    // The thing keeps its stale mix id, which now poses nothing.
    EXPECT_EQ(thing(id).key_mix, mix);
    EXPECT_EQ(pose(mix, track_0), node_pose{});
    recording_visitor visitor;
    presenter.visit_mesh_node(visitor, five, mix, 0, nullptr, 0.0f);
    expect_near(visitor.place(0, {0, 0, 0}), {1, 0, 0}, "at rest");
    step();
}

TEST_F(key_presenter_test, a_marker_handler_may_start_and_stop_keys) {
    int const id = add_thing();
    int const key = presenter.play_key(id, turn, 1, key_flags(0));
    int started = -1;
    on_marker = [&](auto&) {
        // Stops the key that passed the marker and starts one in its slot.
        presenter.stop_key(id, key, 0.0f);
        started = presenter.play_key(id, still, 1, key_flags(0));
        on_marker = nullptr;
    };
    step();
    ASSERT_NE(started, -1);
    EXPECT_EQ(this->key(key), nullptr);
    // The new key waits for the next update; the stopped one took no track.
    EXPECT_EQ(this->key(started)->time, 0.0);
    auto const& track = model.key_model.mixes.get_pool_object(thing(id).key_mix).get_value().tracks[0];
    EXPECT_EQ(track.animation, nullptr);
    step();
    EXPECT_NEAR(this->key(started)->time, 0.016, 1e-12);
    EXPECT_NE(track.animation, nullptr);
}

TEST_F(key_presenter_test, the_length_of_a_key_is_its_frames_over_its_rate) {
    files.add("3do/key/long.key", "SECTION: HEADER\nFLAGS 0\nTYPE 0\nFRAMES 25\nFPS 15\nJOINTS 0\n");
    int const key = manager.load_id<tolm::content::assets::animation>("long.key");
    EXPECT_FLOAT_EQ(presenter.get_key_len(key), 1.6666666f);
    EXPECT_FLOAT_EQ(presenter.get_key_len(turn), 1.0f);
    // A rate that a float holds only as a denormal makes no infinite length.
    files.add("3do/key/slow.key", "SECTION: HEADER\nFLAGS 0\nTYPE 0\nFRAMES 25\nFPS 1e-45\nJOINTS 0\n");
    int const slow = manager.load_id<tolm::content::assets::animation>("slow.key");
    EXPECT_EQ(presenter.get_key_len(slow), 0.0f);
}

TEST_F(key_presenter_test, keys_beyond_the_bound_are_refused) {
    int const id = add_thing();
    for (int i = 0; i < key_model::max_keys; ++i) {
        ASSERT_NE(presenter.play_key(id, turn, 1, key_flags(0)), -1);
    }
    EXPECT_EQ(presenter.play_key(id, turn, 1, key_flags(0)), -1);
    presenter.stop_all_mix_keys(thing(id).key_mix);
    EXPECT_EQ(keys_playing(), 0);
    EXPECT_NE(presenter.play_key(id, turn, 1, key_flags(0)), -1);
}

TEST_F(key_presenter_test, a_thing_that_never_played_a_key_is_walked_at_rest_with_its_placement) {
    int const id = add_thing();
    recording_visitor visitor;
    auto const turned = tolm::math::make_rotation(vec3(0, 0, 1), 90.0f);
    presenter.visit_mesh_hierarchy(visitor, five, vec3(0, 0, 5), turned, thing(id).key_mix, nullptr, 0.0f);
    // The root's rest pose (1, 0, 0), turned 90 degrees and raised by 5.
    expect_near(visitor.place(0, {0, 0, 0}), {0, 1, 5}, "root");
    EXPECT_THAT(visitor.nodes(), ElementsAre(0, 1, 3, 4));
    EXPECT_TRUE(visitor.saved.empty());
}

} // namespace
