#pragma once

// The level view under test: a GL context, the engine's own level shaders, a
// small level of box rooms (game/world/level_text.hpp) run by the real
// presenter, solid-colour materials through a colormap whose light table
// is black, and an off-screen target whose pixels are read back.

#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/graphics/texture_render_target.hpp"
#include "base/io/native_file_system.hpp"
#include "client/world/level_view.hpp"
#include "game/world/level_world.hpp"
#include "support/gl_context.hpp"
#include "support/resource_folder.hpp"
#include "writers/cmp_writer.hpp"
#include "writers/mat_writer.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace tolm::test {

using rgb = std::array<int, 3>;

// Palette indices of the test colormap.
enum colour_index : unsigned char { black = 0, red, green, blue, white, grey };

// A material of one 2 x 2 cel per colour given.
inline std::string solid_material(std::vector<unsigned char> const& cels) {
    writers::mat_writer mat;
    for (unsigned char const c : cels) {
        mat.add_texture(2, 2, {c, c, c, c});
    }
    return mat.build();
}

// A square of one face, side 1, in the plane x = 0 centred on the origin,
// its front towards -x.
inline std::string square_model(std::string const& material) {
    return "SECTION: HEADER\n3DO 2.1\nSECTION: MODELRESOURCE\nMATERIALS 1\n0: " + material +
           "\nSECTION: GEOMETRYDEF\nRADIUS 1\nINSERT OFFSET 0 0 0\nGEOSETS 1\nGEOSET 0\nMESHES 1\nMESH 0\n"
           "NAME square\nRADIUS 1\nGEOMETRYMODE 4\nLIGHTINGMODE 3\nTEXTUREMODE 0\nVERTICES 4\n"
           "0: 0 -0.5 -0.5 0\n1: 0 0.5 -0.5 0\n2: 0 0.5 0.5 0\n3: 0 -0.5 0.5 0\n"
           "TEXTURE VERTICES 1\n0: 0 0\nVERTEX NORMALS\n0: -1 0 0\n1: -1 0 0\n2: -1 0 0\n3: -1 0 0\n"
           "FACES 1\n0: 0 0 4 3 0 0 4 3,0 2,0 1,0 0,0\nFACE NORMALS\n0: -1 0 0\n"
           "SECTION: HIERARCHYDEF\nHIERARCHY NODES 1\n0: 0x0 0x1 0 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 square\n";
}

class level_view_test : public gl_context_test {
protected:
    static constexpr int size = 64;

    void SetUp() override {
        gl_context_test::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        content = std::make_unique<content::content_manager>(report, files);
        view = std::make_unique<client::world::level_view>(*content);
        target = std::make_unique<graphics::texture_render_target>(math::box<2, int>({0, 0}, {size, size}));
        world = std::make_unique<game::testing::level_world>();
        writers::cmp_writer cmp;
        std::array<std::array<unsigned char, 3>, 6> const colours{
            {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {128, 128, 128}}};
        for (unsigned int i = 0; i < colours.size(); ++i) {
            cmp.set_color(i, colours[i][0], colours[i][1], colours[i][2]);
        }
        cmp.set_light_table(black);
        world->add_file("misc/cmp/dflt.cmp", cmp.build());
        for (auto const& [name, index] : {std::pair{"red", red}, {"green", green}, {"blue", blue},
                                          {"white", white}, {"grey", grey}}) {
            world->add_file(std::string("mat/") + name + ".mat", solid_material({index}));
        }
        world->add_file("mat/cels.mat", solid_material({red, green, blue}));
        level.materials = {"red.mat 1 1", "green.mat 1 1", "blue.mat 1 1", "white.mat 1 1", "grey.mat 1 1",
                           "cels.mat 1 1"};
    }

    void TearDown() override {
        view.reset();
        world.reset();
    }

    // Material indices of level.materials.
    enum material_index { red_material = 0, green_material, blue_material, white_material, grey_material,
                          cels_material };

    void give(int surface, int material) { level.looks[surface].material = material; }

    // Starts the level, every sector fully lit, the camera at the eye in the
    // sector looking along look.
    void start(int rooms) {
        level.rooms = rooms;
        world->start(level.build());
        for (auto& sector : world->model().sectors) {
            sector.extra_light = 1.0f;
        }
        look_from({1, 1, 1}, {1, 0, 0}, 0);
        view->model = &world->model();
        view->presenter = &world->presenter();
    }

    void look_from(math::vector<3, float> const& eye, math::vector<3, float> const& look, int sector) {
        auto& current = world->model().camera_model.current;
        current.position = eye;
        current.look = look;
        current.up = {0, 0, 1};
        current.sector = sector;
    }

    // Clears the target to black and draws a frame of the given box.
    void draw(math::box<2, int> const& box = math::box<2, int>({0, 0}, {size, size})) {
        target->set_render_target();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        view->draw(utility::time(), box, *target);
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }

    // The colour at target pixel (x, y), y growing upwards.
    rgb pixel(int x = size / 2, int y = size / 2) const {
        std::array<unsigned char, 4> p{};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return {p[0], p[1], p[2]};
    }

    static void expect_near(rgb const& actual, rgb const& expected, int tolerance = 3) {
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
        }
    }

    diagnostics::stored_report report;
    io::native_file_system files{resource_folder()};
    std::unique_ptr<content::content_manager> content;
    std::unique_ptr<client::world::level_view> view;
    std::unique_ptr<graphics::texture_render_target> target;
    std::unique_ptr<game::testing::level_world> world;
    game::testing::level_text level;
};

} // namespace tolm::test
