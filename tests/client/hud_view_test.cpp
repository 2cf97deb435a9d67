// The HUD over a level frame: where its status images and caption lie for a
// window size, what it draws read back from the target, and how a missing or
// empty HUD file ends its construction.
#include "base/diagnostics/stored_report.hpp"
#include "base/graphics/texture_render_target.hpp"
#include "base/io/exception.hpp"
#include "base/io/native_file_system.hpp"
#include "client/clear_screen_view.hpp"
#include "client/hud_view.hpp"
#include "data_folder.hpp"
#include "support/gl_context.hpp"
#include "writers/bm_writer.hpp"

#include <boost/filesystem/operations.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = boost::filesystem;
using box = tolm::math::box<2, int>;
using rgb = std::array<int, 3>;

constexpr rgb left_colour{255, 0, 0};
constexpr rgb right_colour{0, 255, 0};
// The clear-screen view's colour, standing in for the level.
constexpr rgb level_colour{100, 149, 237};
constexpr rgb caption_colour{255, 255, 255};

// A 59 x 60 status image of one 16-bit colour.
std::string solid_status(std::uint32_t colour) {
    return tolm::writers::bm_writer(16).add_cel(59, 60, std::vector<std::uint32_t>(59 * 60, colour)).build();
}

void write(fs::path const& path, std::string const& bytes) {
    std::ofstream(path.string(), std::ios::binary) << bytes;
}

class hud_view_test : public tolm::test::gl_context_test {
protected:
    void SetUp() override {
        gl_context_test::SetUp();
        // The demo's font and colormap; status images of known colours.
        write(resource() / "ui/bm/statusleft16.bm", solid_status(0xF800));
        write(resource() / "ui/bm/statusright16.bm", solid_status(0x07E0));
    }

    fs::path resource() const { return data.path() / "game/resource"; }

    std::unique_ptr<tolm::client::hud_view> make_hud() {
        content = std::make_unique<tolm::content::content_manager>(report, files);
        return std::make_unique<tolm::client::hud_view>(*content);
    }

    // The boxes of the root's children in the order they were added.
    static std::vector<box> child_boxes(tolm::client::hud_view& hud) {
        std::vector<box> boxes;
        hud.for_each_child(hud.get_root(), [&](tolm::gui::widget& child) { boxes.push_back(child.position); });
        std::reverse(boxes.begin(), boxes.end());
        return boxes;
    }

    // The window's pixel (x, y) of the target, y growing downwards.
    rgb pixel(int x, int y) const {
        std::array<unsigned char, 4> value{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, target->get_size().height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, value.data());
        return {value[0], value[1], value[2]};
    }

    tolm::test::data_folder data;
    tolm::diagnostics::stored_report report;
    tolm::io::native_file_system files{resource()};
    std::unique_ptr<tolm::content::content_manager> content;
    std::unique_ptr<tolm::graphics::texture_render_target> target;
};

bool near(rgb const& a, rgb const& b) {
    for (std::size_t i = 0; i < 3; ++i) {
        if (std::abs(a[i] - b[i]) > 2) {
            return false;
        }
    }
    return true;
}

TEST_F(hud_view_test, lays_the_images_into_the_bottom_corners_and_centres_the_caption_at_the_top) {
    auto hud = make_hud();
    // The demo font's glyphs are 12 pixels wide and 16 high: the caption is
    // 9 x 12 = 108 wide.
    struct layout_case {
        int width;
        int height;
        std::vector<box> expected;
    };
    layout_case const cases[] = {
        {1280, 720, {box({0, 660}, {59, 720}), box({1221, 660}, {1280, 720}), box({586, 0}, {694, 16})}},
        // An odd leftover: the extra pixel lies to the right of the caption.
        {1281, 200, {box({0, 140}, {59, 200}), box({1222, 140}, {1281, 200}), box({586, 0}, {694, 16})}},
        // Narrower than both images: they overlap, and the caption sticks
        // out on both sides.
        {100, 60, {box({0, 0}, {59, 60}), box({41, 0}, {100, 60}), box({-4, 0}, {104, 16})}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        hud->resize(box({0, 0}, {c.width, c.height}));
        EXPECT_EQ(child_boxes(*hud), c.expected);
    }
    EXPECT_TRUE(report.get_errors().empty());
}

TEST_F(hud_view_test, draws_its_bitmaps_and_caption_over_the_level_frame) {
    auto hud = make_hud();
    box const window({0, 0}, {1280, 720});
    hud->resize(window);
    target = std::make_unique<tolm::graphics::texture_render_target>(window);
    target->set_render_target();
    tolm::utility::time const now(tolm::utility::timestamp(16), tolm::utility::timestamp(0));
    tolm::client::clear_screen_view level_frame;
    level_frame.draw(now, window, *target);

    hud->draw(now, window, *target);

    struct probe {
        int x;
        int y;
        rgb colour;
    };
    probe const probes[] = {
        // The left image's corners, and just beyond its right and top edges.
        {0, 660, left_colour},
        {58, 719, left_colour},
        {59, 700, level_colour},
        {30, 659, level_colour},
        // The right image's corners, and just beyond its left and top edges.
        {1221, 660, right_colour},
        {1279, 719, right_colour},
        {1220, 700, level_colour},
        {1250, 659, level_colour},
        {640, 360, level_colour},
        // Beside the caption, on its top row.
        {585, 5, level_colour},
        {694, 5, level_colour},
    };
    for (auto const& p : probes) {
        rgb const found = pixel(p.x, p.y);
        EXPECT_TRUE(near(found, p.colour))
            << "(" << p.x << ", " << p.y << "): " << found[0] << " " << found[1] << " " << found[2];
    }

    // The caption's white strokes lie in its box and nowhere else of its rows.
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 1280; x += (x >= 580 && x < 700) ? 1 : 7) {
            if (near(pixel(x, y), caption_colour)) {
                (x >= 586 && x < 694 && y < 16 ? inside : outside) += 1;
            }
        }
    }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(hud_view_test, a_missing_hud_file_is_reported_by_name_and_thrown) {
    for (char const* file : {"misc/cmp/dflt.cmp", "ui/bm/statusleft16.bm", "ui/bm/statusright16.bm",
                             "ui/sft/msgfont16.sft", "misc/glsl/gui.glsl"}) {
        SCOPED_TRACE(file);
        tolm::test::data_folder folder;
        fs::path const path = folder.path() / "game/resource" / file;
        ASSERT_TRUE(fs::remove(path));
        tolm::diagnostics::stored_report own_report;
        tolm::io::native_file_system own_files(folder.path() / "game/resource");
        tolm::content::content_manager manager(own_report, own_files);

        EXPECT_THROW(tolm::client::hud_view{manager}, tolm::io::file_not_found_exception);

        ASSERT_FALSE(own_report.get_errors().empty());
        EXPECT_EQ(own_report.get_errors().back().reason,
                  "file '" + path.filename().string() + "' not found");
    }
}

TEST_F(hud_view_test, a_status_bitmap_without_an_image_is_reported_and_thrown) {
    write(resource() / "ui/bm/statusright16.bm", tolm::writers::bm_writer(16).build());

    EXPECT_THROW(make_hud(), tolm::io::file_corrupt_exception);

    ASSERT_FALSE(report.get_errors().empty());
    EXPECT_EQ(report.get_errors().back().reason, "bitmap 'statusright16.bm' holds no image");
}

} // namespace
