#include "client/world/horizon_shader.hpp"
#include "client/world/level_view.hpp"
#include "client/world/tint.hpp"
#include "level_view_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

using tolm::client::world::horizon_shader;
using tolm::client::world::level_view;
using tolm::test::rgb;
using vec3 = tolm::math::vector<3, float>;

TEST(level_view_matrices, the_projection_follows_the_aspect_and_the_view_looks_along_the_camera) {
    auto const square = level_view::make_projection(1.0f);
    EXPECT_NEAR(square(1, 1), 1.428148f, 1e-5f);
    EXPECT_NEAR(square(0, 0), 1.428148f, 1e-5f);
    EXPECT_NEAR(square(2, 2), -1.0000019f, 1e-7f);
    EXPECT_NEAR(square(2, 3), -0.002000002f, 1e-9f);
    EXPECT_EQ(square(3, 2), -1.0f);
    EXPECT_EQ(square(3, 3), 0.0f);
    EXPECT_EQ(square(0, 2), 0.0f);
    EXPECT_NEAR(level_view::make_projection(16.0f / 9.0f)(0, 0), 0.8033333f, 1e-5f);

    // Looking along +x from (1, 2, 3): the eye goes to the origin, the look
    // to -z, up stays up and the right side to +x.
    auto const view = level_view::make_view({1, 2, 3}, {1, 0, 0}, {0, 0, 1});
    EXPECT_EQ(view.transform({1, 2, 3}), vec3(0, 0, 0));
    EXPECT_EQ(view.transform({2, 2, 3}), vec3(0, 0, -1));
    EXPECT_EQ(view.transform({1, 2, 4}), vec3(0, 1, 0));
    EXPECT_EQ(view.transform({1, 1, 3}), vec3(1, 0, 0));
}

TEST(level_view_tints, the_scene_tint_weighs_the_sector_tint_by_its_length) {
    struct row {
        vec3 sector, dynamic, expected;
    };
    for (auto const& [sector, dynamic, expected] : {
             row{{0, 0, 0}, {0.2f, 0.4f, 0}, {0.2f, 0.4f, 0}},
             row{{0.6f, 0.8f, 0}, {1, 1, 1}, {0.6f, 0.8f, 0}},
             row{{0.5f, 0, 0}, {0, 1, 0}, {0.25f, 0.5f, 0}},
         }) {
        vec3 const tint = level_view::make_scene_tint(sector, dynamic);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(tint[i], expected[i], 1e-6f);
        }
    }
    EXPECT_EQ(tolm::client::world::tint_with_length({0, 0, 0}), (std::array<float, 4>{0, 0, 0, 0}));
    auto const unit = tolm::client::world::tint_with_length({0.6f, 0.8f, 0});
    EXPECT_NEAR(unit[3], 1.0f, 1e-6f);
}

TEST(level_view_sky, the_horizon_offset_turns_with_the_look) {
    auto const ahead = horizon_shader::sky_offset_of({0, 0}, 768.0f, 100.0f, {0, 1, 0});
    EXPECT_EQ(ahead.x(), 0.0f);
    EXPECT_NEAR(ahead.y(), -(std::acos(0.0f) * 0.5f + 1.0f), 1e-6f);
    EXPECT_NEAR(ahead.z(), 1.28f, 1e-6f);
    auto const right = horizon_shader::sky_offset_of({256, 512}, 768.0f, 100.0f, {1, 0, 0});
    EXPECT_NEAR(right.x(), 0.7500006f + 1.0f, 1e-6f);
    EXPECT_NEAR(right.y(), 2.0f - (std::acos(0.0f) * 0.5f + 1.0f), 1e-6f);
}

TEST(level_view_saber, the_blade_turns_its_face_to_the_camera_and_not_at_all_seen_along_it) {
    tolm::math::matrix<4, float> const upright;
    // The blade along +y; the camera on its +x side turns it by 90 degrees.
    EXPECT_NEAR(level_view::saber_turn(upright, {3, 0.5f, 0}), 90.0f, 1e-4f);
    EXPECT_NEAR(level_view::saber_turn(upright, {0, 2, 5}), 0.0f, 1e-4f);
    // Seen along the blade nothing is defined to turn to.
    for (vec3 const eye : {vec3(0, 4, 0), vec3(0, -1, 0), vec3(0, 0, 0)}) {
        float const turn = level_view::saber_turn(upright, eye);
        EXPECT_EQ(turn, 0.0f);
    }
}

using level_view_test = tolm::test::level_view_test;

TEST_F(level_view_test, visible_sectors_are_those_reached_through_drawable_adjoins_facing_the_camera) {
    start(4);
    struct row {
        char const* what;
        vec3 eye, look;
        int sector;
        int closed_adjoin;
        std::set<int> expected;
    };
    for (auto const& r : {
             row{"down the row", {1, 1, 1}, {1, 0, 0}, 0, -1, {0, 1, 2, 3}},
             row{"away from the row", {1, 1, 1}, {-1, 0, 0}, 0, -1, {0}},
             row{"from the second room", {3, 1, 1}, {1, 0, 0}, 1, -1, {1, 2, 3}},
             row{"backwards from the last", {7, 1, 1}, {-1, 0, 0}, 3, -1, {0, 1, 2, 3}},
             // Corners behind the camera pass the whole box on.
             row{"sideways", {3, 1, 1}, {0, 1, 0}, 1, -1, {0, 1, 2, 3}},
             row{"through a closed adjoin", {1, 1, 1}, {1, 0, 0}, 0, 2, {0, 1}},
             // The adjoin back from room 2 does not close the way forward.
             row{"past a closed mirror", {1, 1, 1}, {1, 0, 0}, 0, 3, {0, 1, 2, 3}},
         }) {
        for (auto& adjoin : world->model().adjoins) {
            adjoin.flags = 0x7;
        }
        if (r.closed_adjoin >= 0) {
            world->model().adjoins[static_cast<std::size_t>(r.closed_adjoin)].flags = 0x6;
        }
        look_from(r.eye, r.look, r.sector);
        draw();
        auto const& visible = view->get_visible_sectors();
        EXPECT_EQ(std::set<int>(visible.begin(), visible.end()), r.expected) << r.what;
    }
}

TEST_F(level_view_test, a_camera_outside_every_sector_without_a_view_or_a_box_of_no_size_draws_nothing) {
    give(12, red_material);
    start(3);
    look_from({1, 1, 1}, {1, 0, 0}, 7);
    draw();
    EXPECT_TRUE(view->get_visible_sectors().empty());
    EXPECT_EQ(pixel(), (rgb{0, 0, 0}));
    // Nor does a camera that has no view yet.
    look_from({1, 1, 1}, {0, 0, 0}, 0);
    draw();
    EXPECT_EQ(pixel(), (rgb{0, 0, 0}));

    look_from({1, 1, 1}, {1, 0, 0}, 0);
    for (auto const& box : {tolm::math::box<2, int>({0, 0}, {0, size}), tolm::math::box<2, int>({0, 0}, {size, 0})}) {
        draw(box);
        EXPECT_EQ(pixel(), (rgb{0, 0, 0}));
    }
    draw();
    EXPECT_EQ(pixel(), (rgb{255, 0, 0}));
}

TEST_F(level_view_test, a_surface_ahead_shows_its_colour_and_one_behind_a_closed_adjoin_is_not_drawn) {
    // The far wall of the last room is red, the left wall of the first green.
    give(12, red_material);
    give(5, green_material);
    give(11, green_material);
    start(3);
    draw();
    EXPECT_EQ(pixel(), (rgb{255, 0, 0}));
    // The y = 2 walls are on the camera's left.
    EXPECT_EQ(pixel(1, size / 2), (rgb{0, 255, 0}));

    world->model().adjoins[2].flags &= ~0x1u;
    draw();
    EXPECT_EQ(pixel(), (rgb{0, 0, 0}));
    EXPECT_EQ(pixel(1, size / 2), (rgb{0, 255, 0}));
}

TEST_F(level_view_test, sector_light_and_the_scene_tint_change_the_pixel) {
    give(12, white_material);
    start(3);
    struct row {
        float extra_light;
        float surface_light;
        vec3 sector_tint;
        std::array<float, 3> dynamic;
        rgb expected;
    };
    for (auto const& r : {
             row{1.0f, 0.0f, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}},
             row{0.0f, 0.0f, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
             row{0.5f, 0.0f, {0, 0, 0}, {0, 0, 0}, {128, 128, 128}},
             row{0.25f, 0.25f, {0, 0, 0}, {0, 0, 0}, {128, 128, 128}},
             // Lit beyond 1 is fully lit.
             row{2.0f, 0.0f, {0, 0, 0}, {0, 0, 0}, {255, 255, 255}},
             // A tint of length 1 filters to its colour; the camera's sector
             // counts, not the lit one.
             row{1.0f, 0.0f, {0, 0, 1}, {1, 0, 0}, {0, 0, 255}},
             row{1.0f, 0.0f, {0, 0, 0}, {1, 0, 0}, {255, 0, 0}},
             // Half a tint over no dynamic tint is a quarter, at a quarter.
             row{1.0f, 0.0f, {0.5f, 0, 0}, {0, 0, 0}, {207, 191, 191}},
         }) {
        auto& model = world->model();
        model.sectors[2].extra_light = r.extra_light;
        model.surfaces[12].extra_light = r.surface_light;
        model.sectors[0].tint = r.sector_tint;
        model.dynamic_tint = r.dynamic;
        draw();
        expect_near(pixel(), r.expected);
    }
}

TEST_F(level_view_test, a_translucent_adjoin_blends_at_half_and_a_script_cel_picks_the_cel) {
    give(12, red_material);
    give(6, blue_material);
    start(3);
    // The adjoined wall between rooms 1 and 2 is drawn after the far wall.
    draw();
    EXPECT_EQ(pixel(), (rgb{0, 0, 255}));
    world->model().surfaces[6].face_flags |= 0x2;
    draw();
    expect_near(pixel(), {128, 0, 127});

    // Cels of red, green, blue: below 0 the first, beyond the count wrapped.
    auto& far = world->model().surfaces[12];
    far.material = cels_material;
    world->model().surfaces[6].material = -1;
    for (auto const& [cel, expected] : {std::pair{-1, rgb{255, 0, 0}}, {1, rgb{0, 255, 0}}, {5, rgb{0, 0, 255}},
                                        {3, rgb{255, 0, 0}}}) {
        far.cel = cel;
        draw();
        EXPECT_EQ(pixel(), expected) << "cel " << cel;
    }
}

TEST_F(level_view_test, sky_surfaces_show_their_material_through_the_sky_shaders_under_the_tint) {
    give(12, red_material);
    start(3);
    auto& model = world->model();
    for (auto const& [flag, expected] : {std::pair{0x200u, rgb{255, 0, 0}}, {0x400u, rgb{255, 0, 0}}}) {
        model.surfaces[12].surface_flags = flag;
        model.sectors[0].tint = {0, 0, 0};
        draw();
        EXPECT_EQ(pixel(), expected) << flag;
        // Skies are not lit by their sector, but tinted with the scene.
        model.sectors[2].extra_light = 0.0f;
        model.sectors[0].tint = {0, 1, 0};
        draw();
        EXPECT_EQ(pixel(), (rgb{0, 0, 0})) << flag;
        model.sectors[0].tint = {1, 0, 0};
        draw();
        EXPECT_EQ(pixel(), expected) << flag;
        model.sectors[2].extra_light = 1.0f;
    }
}

TEST_F(level_view_test, adjoins_and_skies_are_collected_and_translucent_surfaces_sorted_far_first) {
    start(3);
    auto& model = world->model();
    model.surfaces[3].surface_flags |= 0x200;
    model.surfaces[9].surface_flags |= 0x400;
    // A surface of geometry mode 0 is not drawn, also not as sky.
    model.surfaces[15].surface_flags |= 0x200;
    model.surfaces[15].geometry_mode = 0;
    draw();
    using pairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    EXPECT_EQ(view->get_horizon_sky_surfaces(), (pairs{{0, 3}}));
    EXPECT_EQ(view->get_ceiling_sky_surfaces(), (pairs{{1, 9}}));
    std::vector<std::pair<std::uint32_t, float>> translucent;
    for (auto const& [sector, surface, distance] : view->get_translucent_surfaces()) {
        translucent.emplace_back(surface, distance);
    }
    // The camera's signed distance from each adjoined wall's plane: x = 4
    // seen from the front, x = 2 from the front, then their backs.
    EXPECT_EQ(translucent, (std::vector<std::pair<std::uint32_t, float>>{{6, 3.0f}, {0, 1.0f}, {7, -1.0f}, {13, -3.0f}}));
}

} // namespace
