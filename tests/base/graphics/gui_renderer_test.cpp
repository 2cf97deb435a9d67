/*
 * Follows gui_renderer from its projection to the drawn pixels. A frame goes through begin, which
 * starts with an empty queue, then draw_sprite or draw_frame, which append to it, then end, which
 * draws it and leaves it readable in drawing order. Tests of geometry and order read the queue
 * through get_sprites; tests of texels and blending draw into an offscreen target and read pixels
 * back. Screen boxes count y downward from the top.
 */
#include "base/graphics/gui_renderer.hpp"
#include "support/gui_harness.hpp"

#include <array>
#include <cmath>

namespace {

using tolm::content::assets::texture;
using tolm::graphics::gui_renderer;
using tolm::test::rgba;
using box = tolm::math::box<2, int>;
using fbox = tolm::math::box<2, float>;

TEST(gui_renderer_projection, maps_the_box_size_to_clip_space_with_y_down) {
    auto const m = gui_renderer::make_projection(box({0, 0}, {640, 480}));
    // Elements run column by column, so the last four are the translation. For x = 640 the result
    // is 640 * 2/640 - 1 = 1, and for y = 480 it is 480 * -2/480 + 1 = -1, the bottom of clip
    // space.
    std::array<float, 16> const expected{2.0f / 640, 0, 0, 0, 0, -2.0f / 480, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    EXPECT_EQ(m.elements, expected);

    using v3 = tolm::math::vector<3, float>;
    EXPECT_EQ(m.transform(v3(0.0f, 0.0f, 0.0f)), v3(-1.0f, 1.0f, 0.0f));
    EXPECT_EQ(m.transform(v3(640.0f, 480.0f, 0.0f)), v3(1.0f, -1.0f, 0.0f));
    EXPECT_EQ(m.transform(v3(320.0f, 240.0f, 0.5f)), v3(0.0f, 0.0f, 0.5f));

    // Only the size counts; an empty box scales to nothing rather than to
    // infinities.
    EXPECT_EQ(gui_renderer::make_projection(box({100, 50}, {740, 530})), m);
    for (float const e : gui_renderer::make_projection(box({0, 0}, {0, 0})).elements) {
        EXPECT_TRUE(std::isfinite(e));
    }
}

class gui_renderer_test : public tolm::test::gui_test {
protected:
    // The size is the edge length in texels. With a single colour it matters just for how a texel
    // box turns into texture coordinates.
    std::unique_ptr<texture> solid(rgba colour, int size = 4) {
        return tolm::test::make_texture(size, size, [=](int, int) { return colour; });
    }

    // The screen boxes of the queue, in drawing order.
    static std::vector<box> order(gui_renderer const& renderer) {
        std::vector<box> boxes;
        for (auto const& s : renderer.get_sprites()) {
            boxes.push_back(s.screen_box);
        }
        return boxes;
    }

    // Starts a frame on an offscreen target of the same size, cleared to transparent black, so
    // that what is read back comes from the renderer. The target is kept beyond this call because
    // the pixels are read after end.
    void begin(gui_renderer& renderer, box const& size) {
        target = std::make_unique<tolm::graphics::texture_render_target>(size);
        target->set_render_target();
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        renderer.begin(size);
    }

    // The target keeps colour only, so alpha is not compared.
    static void expect_near(rgba const& actual, rgba const& expected, int x, int y) {
        for (std::size_t i = 0; i < 3; ++i) {
            // Blending and the conversion to bytes may round differently between drivers, so a
            // difference of 2 out of 255 is accepted.
            EXPECT_NEAR(actual[i], expected[i], 2) << "channel " << i << " at " << x << ", " << y;
        }
    }
};

TEST_F(gui_renderer_test, begin_uploads_the_projection_and_identity_view_and_model_matrices) {
    gui_renderer renderer(*shader);
    renderer.begin(box({0, 0}, {640, 480}));

    auto uniform = [&](char const* name) {
        std::array<float, 16> values{};
        GLint const location = glGetUniformLocation(shader->get_id(), name);
        EXPECT_NE(location, -1) << name;
        // Returns the 16 floats in upload order, so they compare directly with the elements of a
        // matrix.
        glGetUniformfv(shader->get_id(), location, values.data());
        return values;
    };
    EXPECT_EQ(uniform("projection_matrix"), gui_renderer::make_projection(box({0, 0}, {640, 480})).elements);
    auto const identity = tolm::math::matrix<4, float>().elements;
    EXPECT_EQ(uniform("view_matrix"), identity);
    EXPECT_EQ(uniform("model_matrix"), identity);

    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(static_cast<GLuint>(program), shader->get_id());
    GLint sampler = -1;
    glGetUniformiv(shader->get_id(), glGetUniformLocation(shader->get_id(), "diffuse"), &sampler);
    // Sampler value 0 means texture unit 0, the unit that must be active when sprites bind their
    // textures.
    EXPECT_EQ(sampler, 0);
}

TEST_F(gui_renderer_test, the_queue_is_drawn_by_depth_then_grouped_by_texture_in_queue_order) {
    auto const t = solid({255, 0, 0, 255});
    auto const u = solid({0, 255, 0, 255});
    gui_renderer renderer(*shader);
    begin(renderer, box({0, 0}, {16, 16}));

    // The boxes do not overlap and serve as labels that identify the sprites in the queue after
    // sorting.
    box const p({0, 0}, {1, 1}), q({1, 0}, {2, 1}), r({2, 0}, {3, 1});
    renderer.draw_sprite(*t, p, fbox(), 2);
    renderer.draw_sprite(*u, q, fbox(), 1);
    renderer.draw_sprite(*t, r, fbox(), 2);
    renderer.end();
    // Depth 1 comes before depth 2, so q moves ahead of p although it was queued later; p and r
    // share depth and texture and keep their order.
    EXPECT_EQ(order(renderer), (std::vector<box>{q, p, r}));

    // Within one depth the sprites of a texture are adjacent and keep their
    // order, whichever texture comes first.
    box const a({0, 0}, {1, 1}), b({1, 1}, {2, 2}), c({2, 2}, {3, 3}), d({3, 3}, {4, 4});
    renderer.begin(box({0, 0}, {16, 16}));
    renderer.draw_sprite(*t, a, fbox(), 5);
    renderer.draw_sprite(*u, b, fbox(), 5);
    renderer.draw_sprite(*t, c, fbox(), 5);
    renderer.draw_sprite(*u, d, fbox(), 5);
    renderer.end();
    std::vector<box> const drawn = order(renderer);
    // Within one depth the textures are ordered by address, which can change from run to run, so
    // both group orders are accepted. std::less is used because the built-in < on unrelated
    // pointers has no specified result.
    bool const t_first = std::less<texture const*>()(t.get(), u.get());
    EXPECT_EQ(drawn, t_first ? (std::vector<box>{a, c, b, d}) : (std::vector<box>{b, d, a, c}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(gui_renderer_test, a_source_box_in_texels_becomes_texture_coordinates_of_that_texture) {
    auto const square = solid({0, 0, 0, 255}, 64);
    auto const wide = tolm::test::make_texture(128, 32, [](int, int) { return rgba{}; });
    // A texture of no size, as a font without a bitmap has.
    texture const empty(texture::no_texture, box({0, 0}, {0, 0}));
    struct case_t {
        texture const* t;
        box source;
        fbox expected;
    };
    // Texels are divided by the texture's own width and height: on 64 by 64, (32, 16) gives (0.5,
    // 0.25), and on 128 by 32 it is 16 / 32 = 0.5 for the height. A texture of no size gives zeros
    // in place of a division by zero.
    case_t const cases[] = {
        {square.get(), box({0, 0}, {32, 16}), fbox({0.0f, 0.0f}, {0.5f, 0.25f})},
        {square.get(), box({16, 8}, {64, 64}), fbox({0.25f, 0.125f}, {1.0f, 1.0f})},
        {wide.get(), box({0, 0}, {59, 16}), fbox({0.0f, 0.0f}, {59.0f / 128, 0.5f})},
        {&empty, box({0, 0}, {32, 16}), fbox({0.0f, 0.0f}, {0.0f, 0.0f})},
    };
    gui_renderer renderer(*shader);
    for (auto const& c : cases) {
        renderer.begin(box({0, 0}, {16, 16}));
        renderer.draw_sprite(*c.t, box({0, 0}, {4, 4}), c.source, 3);
        ASSERT_EQ(renderer.get_sprites().size(), 1U);
        // Exact comparison works because the sizes are powers of two, so values such as 59 / 128
        // have no rounding error.
        EXPECT_EQ(renderer.get_sprites()[0].texture_box, c.expected);
        EXPECT_EQ(renderer.get_sprites()[0].depth, 3);
    }
}

TEST_F(gui_renderer_test, a_frame_is_nine_pieces_of_its_template_with_two_pixel_corners) {
    auto const skin64 = solid({0, 0, 0, 255}, 64);
    gui_renderer renderer(*shader);
    renderer.begin(box({0, 0}, {16, 16}));
    // {0, 8} is the top-left texel of the template, which is 8 by 8 texels, and 7 is the depth
    // given to all nine pieces.
    renderer.draw_frame(*skin64, box({10, 20}, {50, 40}), {0, 8}, 7);

    // k counts texels from the template's corner; v adds the template's y of 8, so v(2) is 10 /
    // 64.
    auto u = [](int k) { return k / 64.0f; };
    auto v = [](int k) { return (8 + k) / 64.0f; };
    struct piece {
        box screen;
        fbox texels;
    };
    // Corners keep 2 pixels, so the right column starts at 50 - 2 = 48 and the bottom row at 40 -
    // 2 = 38. The rest stretches: the top edge spreads 4 texels over 36 pixels. Pieces are
    // compared by index, so the order of corners, edges and centre is part of the check.
    piece const expected[] = {
        {box({10, 20}, {12, 22}), fbox({u(0), v(0)}, {u(2), v(2)})}, // top-left
        {box({10, 38}, {12, 40}), fbox({u(0), v(6)}, {u(2), v(8)})}, // bottom-left
        {box({48, 20}, {50, 22}), fbox({u(6), v(0)}, {u(8), v(2)})}, // top-right
        {box({48, 38}, {50, 40}), fbox({u(6), v(6)}, {u(8), v(8)})}, // bottom-right
        {box({10, 22}, {12, 38}), fbox({u(0), v(2)}, {u(2), v(6)})}, // left
        {box({12, 20}, {48, 22}), fbox({u(2), v(0)}, {u(6), v(2)})}, // top
        {box({48, 22}, {50, 38}), fbox({u(6), v(2)}, {u(8), v(6)})}, // right
        {box({12, 38}, {48, 40}), fbox({u(2), v(6)}, {u(6), v(8)})}, // bottom
        {box({12, 22}, {48, 38}), fbox({u(2), v(2)}, {u(6), v(6)})}, // centre
    };
    auto const& sprites = renderer.get_sprites();
    ASSERT_EQ(sprites.size(), std::size(expected));
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        EXPECT_EQ(sprites[i].screen_box, expected[i].screen) << "piece " << i;
        EXPECT_EQ(sprites[i].texture_box, expected[i].texels) << "piece " << i;
        EXPECT_EQ(sprites[i].depth, 7);
    }

    // A box narrower than 4 pixels is queued with inverted edges as it is.
    renderer.begin(box({0, 0}, {16, 16}));
    renderer.draw_frame(*skin64, box({0, 0}, {3, 3}), {0, 0}, 1);
    // Index 8 is the centre piece: its left edge is 0 + 2 = 2 and its right edge 3 - 2 = 1.
    EXPECT_EQ(renderer.get_sprites()[8].screen_box, box({2, 2}, {1, 1}));
}

TEST_F(gui_renderer_test, a_sprite_reads_back_its_texels_over_its_box_with_t0_at_the_top) {
    rgba const red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    auto const quadrants = tolm::test::make_texture(
        4, 4, [&](int x, int y) { return y < 2 ? (x < 2 ? red : green) : (x < 2 ? blue : white); });
    gui_renderer renderer(*shader);
    begin(renderer, box({0, 0}, {32, 24}));
    // The 4 by 4 texture covers 16 by 16 pixels, so a texel is 4 pixels wide and a quadrant 8. Red
    // fills x 8 to 15 and y 4 to 11.
    renderer.draw_sprite(*quadrants, box({8, 4}, {24, 20}), box({0, 0}, {4, 4}), 2);
    renderer.end();

    struct probe {
        int x, y;
        rgba colour;
    };
    rgba const clear{0, 0, 0, 0};
    // Probes sit on both sides of each seam and just outside the box. Pure colours at x 15 and 16
    // require sampling without smoothing, and clear pixels at x 24 and y 20 show that the right
    // and bottom edges are exclusive.
    probe const probes[] = {
        {8, 4, red},     {15, 11, red},   {16, 4, green},  {23, 11, green}, {8, 12, blue},
        {15, 19, blue},  {16, 12, white}, {23, 19, white}, {7, 4, clear},   {8, 3, clear},
        {24, 19, clear}, {23, 20, clear}, {0, 0, clear},   {31, 23, clear},
    };
    for (auto const& p : probes) {
        expect_near(pixel(p.x, p.y), p.colour, p.x, p.y);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(gui_renderer_test, deeper_sprites_cover_shallower_ones_and_translucent_texels_blend) {
    auto const white = solid({255, 255, 255, 255});
    auto const red = solid({255, 0, 0, 255});
    auto const half_blue = solid({0, 0, 255, 128});
    auto const halves = tolm::test::make_texture(2, 1, [](int x, int) {
        return x == 0 ? rgba{255, 0, 0, 255} : rgba{255, 255, 255, 255};
    });
    gui_renderer renderer(*shader);
    begin(renderer, box({0, 0}, {16, 8}));
    // Queued top first: depth decides, not the queue.
    renderer.draw_sprite(*red, box({0, 0}, {8, 8}), box({0, 0}, {4, 4}), 3);
    renderer.draw_sprite(*white, box({0, 0}, {16, 8}), box({0, 0}, {4, 4}), 1);
    renderer.draw_sprite(*half_blue, box({4, 0}, {12, 8}), box({0, 0}, {4, 4}), 4);
    // Of equal keys the later is on top: one texture, red in its left
    // texel and white in its right.
    renderer.draw_sprite(*halves, box({12, 0}, {14, 8}), box({1, 0}, {2, 1}), 2);
    // Red goes over white here and white over red in the next pair, so the result cannot come from
    // a fixed preference for one texel.
    renderer.draw_sprite(*halves, box({12, 0}, {14, 8}), box({0, 0}, {1, 1}), 2);
    renderer.draw_sprite(*halves, box({14, 0}, {16, 8}), box({0, 0}, {1, 1}), 2);
    renderer.draw_sprite(*halves, box({14, 0}, {16, 8}), box({1, 0}, {2, 1}), 2);
    renderer.end();

    expect_near(pixel(1, 1), {255, 0, 0, 255}, 1, 1);
    // The blue has alpha 128 / 255, about 0.502. Over red it leaves 255 * 0.498 = 127 of red and
    // adds 128 of blue; at x 9 it lies over white, so red and green fall to 127 and blue stays at
    // 255.
    expect_near(pixel(5, 1), {127, 0, 128, 255}, 5, 1);
    expect_near(pixel(9, 1), {127, 127, 255, 255}, 9, 1);
    expect_near(pixel(13, 1), {255, 0, 0, 255}, 13, 1);
    expect_near(pixel(15, 1), {255, 255, 255, 255}, 15, 1);
}

TEST_F(gui_renderer_test, end_leaves_culling_and_depth_off_and_alpha_blending_on_also_for_an_empty_queue) {
    gui_renderer renderer(*shader);
    // Sets the opposite of each expected state first, so the checks below cannot pass on leftovers
    // from the context.
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    renderer.begin(box({0, 0}, {16, 16}));
    // No sprite was queued, so the state has to be set apart from the drawing of sprites.
    renderer.end();

    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint source = 0, destination = 0, unit = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(unit, GL_TEXTURE0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
