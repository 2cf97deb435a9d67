#include "game/content/assets/sprite.hpp"
#include "game/world/components/thing.hpp"
#include "level_view_fixture.hpp"

#include <algorithm>

namespace {

using tolm::test::rgb;
using vec3 = tolm::math::vector<3, float>;

// Three rooms down the x axis, the camera in the first looking at the red
// far wall of the last.
class level_view_things_test : public tolm::test::level_view_test {
protected:
    void SetUp() override {
        level_view_test::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        world->add_file("3do/square.3do", tolm::test::square_model("green.mat"));
        world->add_file("misc/spr/dot.spr", "blue.mat 0 0.5 0.5 0 0 0 0 0 0 0\n");
        world->add_file("misc/spr/cels.spr", "cels.mat 0 0.5 0.5 0 0 0 0 0 0 0\n");
        give(12, red_material);
        level.templates = {"square none model3d=square.3do", "dot none sprite=dot.spr",
                           "cels none sprite=cels.spr", "lamp none light=2"};
    }
};

TEST_F(level_view_things_test, a_model_and_a_sprite_appear_where_they_stand_unless_hidden) {
    level.things = {"square 4 1 1 0 0 0 1", "dot 3 1.6 1.6 0 0 0 1"};
    start(3);
    draw();
    // The square fills the middle; the sprite is up and to the left of it,
    // nearer the camera.
    EXPECT_EQ(pixel(), (rgb{0, 255, 0}));
    vec3 const eye(1, 1, 1);
    // (0.6, 0.6) off the axis at distance 2: tan = 0.3 of tan(35) = 0.7002.
    int const off = static_cast<int>(0.3f / 0.7002075f * size / 2);
    EXPECT_EQ(pixel(size / 2 - off, size / 2 + off), (rgb{0, 0, 255}));
    // Below and right of the square the far wall shows.
    EXPECT_EQ(pixel(size / 2 + 8, size / 2 - 8), (rgb{255, 0, 0}));

    // Hidden by its flag, or as the camera's own thing, a thing is not drawn.
    world->thing(0).thingflags |= 0x10;
    world->model().camera_model.current.hidden_thing = 1;
    draw();
    EXPECT_EQ(pixel(), (rgb{255, 0, 0}));
    EXPECT_EQ(pixel(size / 2 - off, size / 2 + off), (rgb{0, 0, 0}));
}

TEST_F(level_view_things_test, a_sprite_runs_through_its_cels_over_its_life_and_needs_a_material) {
    level.things = {"cels 4 1 1 0 0 0 1"};
    start(3);
    auto& t = world->thing(0);
    struct row {
        float timer, age;
        rgb expected;
    };
    for (auto const& [timer, age, expected] : {row{0, 5, {255, 0, 0}}, row{3, 1, {0, 255, 0}}, row{3, 2.5f, {0, 0, 255}},
                                               row{3, 3, {255, 0, 0}}, row{1, 1e30f, {255, 0, 0}},
                                               row{1, -1, {255, 0, 0}}}) {
        t.timer = timer;
        t.age = age;
        draw();
        EXPECT_EQ(pixel(), expected) << timer << " " << age;
    }
    // A sprite whose material is missing draws nothing.
    tolm::content::assets::sprite bare;
    bare.width = bare.height = 0.5f;
    t.sprite = &bare;
    draw();
    EXPECT_EQ(pixel(), (rgb{255, 0, 0}));
}

TEST_F(level_view_things_test, a_light_brightens_the_surfaces_near_it_in_its_own_pass) {
    level.things = {"lamp 5 1 1 0 0 0 2"};
    start(3);
    world->model().sectors[2].extra_light = 0.0f;
    auto& lamp = world->thing(0);
    lamp.light = 0.0f;
    draw();
    EXPECT_EQ(pixel(), (rgb{0, 0, 0}));

    lamp.light = 2.0f;
    draw();
    EXPECT_GT(pixel()[0], 200);
    EXPECT_EQ(pixel()[1], 0);

    // A light of no own value lights through an actor's intensity; hidden,
    // it still lights.
    lamp.light = 0.0f;
    lamp.actorflags |= 0x4;
    lamp.lightintensity = 2.0f;
    lamp.thingflags |= 0x10;
    draw();
    EXPECT_GT(pixel()[0], 200);
    // Out of reach, it does not.
    lamp.position = {4.5f, 1, 1};
    lamp.lightintensity = 1.0f;
    draw();
    EXPECT_EQ(pixel(), (rgb{0, 0, 0}));
}

TEST_F(level_view_things_test, each_thing_newly_seen_hears_sighted_once) {
    world->add_cog("seen.cog", tolm::game::testing::tracing_cog({"sighted"}, "thing a\nthing b"));
    level.things = {"dot 3 1 1 0 0 0 1", "dot 5 1 1 0 0 0 2"};
    level.cogs = {"seen.cog 0 1"};
    start(3);
    world->model().adjoins[2].flags &= ~0x1u;
    draw();
    draw();
    EXPECT_EQ(world->trace_lines(), (std::vector<std::string>{"sighted to 0 from thing 0 by none -1 link 0"}));
    EXPECT_EQ(world->thing(0).thingflags & 0x200, 0x200);
    EXPECT_EQ(world->thing(1).thingflags & 0x200, 0);

    world->model().adjoins[2].flags |= 0x1u;
    draw();
    draw();
    EXPECT_EQ(world->trace_lines(1), (std::vector<std::string>{"sighted to 0 from thing 1 by none -1 link 0"}));
}

TEST_F(level_view_things_test, a_sighted_handler_may_create_and_destroy_things_during_the_walk) {
    world->add_cog("spawn.cog", "symbols\nthing a\nthing b\ntemplate dot=dot local\nmessage sighted\nend\ncode\n"
                                "sighted: trace(); creatething(dot, a); destroything(b); return;\nend\n");
    level.things = {"dot 3 1 1 0 0 0 1", "dot 3.5 1 1 0 0 0 1", "dot 3.2 1 1 0 0 0 1"};
    level.cogs = {"spawn.cog 0 1"};
    start(3);
    draw();
    // Things 0 and 1 are heard; each creates a thing, seen from the next frame.
    EXPECT_EQ(world->trace_lines().size(), 2u);
    world->step();
    draw();
    EXPECT_GE(world->trace_lines().size(), 2u);
    for (auto const& [id, distance] : view->get_visible_things()) {
        EXPECT_NE(world->model().find_thing(id), nullptr);
    }
}

TEST_F(level_view_things_test, a_saber_is_drawn_at_its_joint_only_with_both_materials) {
    // Joint 3 is the square's one node; the blade runs along its +y, to the
    // camera's left, and beyond the square's edge shows its base material.
    world->add_file("misc/pup/hand.pup", "joints\n3=0\nend\n");
    level.templates.push_back("fencer none model3d=square.3do puppet=hand.pup");
    level.things = {"fencer 4 1 1 0 0 0 1"};
    start(3);
    auto& fencer = world->thing(0);
    ASSERT_NE(fencer.puppet, nullptr);
    auto const& materials = world->model().level.materials;
    fencer.saber_extension = 1.0f;
    fencer.saber_base_radius = 0.2f;
    fencer.saber_tip_radius = 0.1f;
    // (4, 1.75, 1) from (1, 1, 1): 0.25 of the way to the left edge's 0.7.
    int const blade = size / 2 - static_cast<int>(0.25f / 0.7002075f * size / 2);
    struct row {
        int flags;
        tolm::content::assets::material const* tip;
        rgb expected;
    };
    for (auto const& [flags, tip, expected] :
         {row{0x1, std::get<0>(materials[red_material]), {0, 0, 255}}, row{0x1, nullptr, {0, 0, 0}},
          row{0x0, std::get<0>(materials[red_material]), {0, 0, 0}}}) {
        fencer.saber_flags = flags;
        fencer.saber_tip_material = tip;
        fencer.saber_base_material = std::get<0>(materials[blue_material]);
        draw();
        EXPECT_EQ(pixel(blade, size / 2), expected) << flags;
        EXPECT_EQ(pixel(), (rgb{0, 255, 0}));
    }
}

TEST_F(level_view_things_test, a_camera_without_a_view_yet_is_seen_from_its_focus_things_eye) {
    level.things = {"lamp 1 1 1 0 -90 0 0"};
    start(3);
    world->model().camera_model.current = {};
    world->model().camera_model.cameras[0].focus = 0;
    draw();
    EXPECT_EQ(pixel(), (rgb{255, 0, 0}));
    world->model().camera_model.cameras[0].focus = 5;
    draw();
    EXPECT_EQ(pixel(), (rgb{0, 0, 0}));
}

TEST_F(level_view_things_test, the_first_person_model_is_drawn_over_the_scene_at_the_player_when_asked) {
    level.templates.push_back("walkplayer none type=player");
    // A hidden square lends its model; a sprite stands nearer than the
    // player, who is ahead of the camera.
    level.things = {"walkplayer 2.5 1 1 0 0 0 1", "square 5 1 1 0 0 0 2", "dot 2 1 1 0 0 0 1"};
    start(3);
    int const player = world->model().local_player;
    ASSERT_GE(player, 0);
    world->thing(1).thingflags |= 0x10;
    auto& cameras = world->model().camera_model;
    cameras.pov_model = world->thing(1).model3d;
    cameras.current.hidden_thing = player;
    cameras.current.draw_pov_model = false;
    draw();
    EXPECT_EQ(pixel(), (rgb{0, 0, 255}));
    cameras.current.draw_pov_model = true;
    draw();
    EXPECT_EQ(pixel(), (rgb{0, 255, 0}));
    // Without a local player there is no model to hold.
    world->model().local_player = -1;
    draw();
    EXPECT_EQ(pixel(), (rgb{0, 0, 255}));
}

} // namespace
