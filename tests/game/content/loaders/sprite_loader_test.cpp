/*
 * Sprite texts are loaded through the content manager and checked field by field. A sprite is a
 * material name followed by ten numbers, read as a stream of values in which line ends have no
 * meaning. The material is loaded through the same manager, so sprites share it and its failure
 * becomes the failure of the sprite. Nothing after the tenth number is read.
 */
#include "base/io/exception.hpp"
#include "base/text/exception.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/assets/sprite.hpp"
#include "game/content/loaders/material_loader.hpp"
#include "game/content/loaders/sprite_loader.hpp"
#include "loader_test.hpp"
#include "writers/mat_writer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testing::ElementsAre;
using tolm::content::assets::colormap;
using tolm::content::assets::material;
using tolm::content::assets::sprite;
using vec3 = tolm::math::vector<3, float>;

class sprite_loader_test : public tolm::test::loader_test {
protected:
    sprite_loader_test() {
        // A material type without cels loads without a GL context.
        files.add("mat/fire.mat", tolm::writers::mat_writer().set_type(1).build());
    }

    // The colormap goes along with the name because the material that the sprite refers to is
    // loaded with it.
    sprite const& load(std::string const& text, std::string const& name = "test.spr") {
        files.add("misc/spr/" + name, text);
        return manager.load<sprite>(name, std::cref(palette));
    }

    colormap const palette{};
};

TEST_F(sprite_loader_test, reads_the_material_and_ten_numbers) {
    // In file order the numbers are type 2, width 0.5, height 0.75, geometry mode 0x3, light mode
    // 2, texture mode 1, extra light 0.25 and the three parts of the offset.
    auto const& spr = load("# a flame\n"
                           "fire.mat 2 0.5 0.75 0x3 2 1 0.25 0.1 -0.2 3\n");
    // Loading the material again returns the object the manager already holds, so comparing
    // addresses is enough.
    EXPECT_EQ(spr.material, &manager.load<material>("fire.mat", std::cref(palette)));
    EXPECT_EQ(spr.type, 2);
    EXPECT_EQ(spr.width, 0.5f);
    EXPECT_EQ(spr.height, 0.75f);
    EXPECT_EQ(spr.geometry_mode, tolm::flags::geometry_mode{3});
    EXPECT_EQ(spr.light_mode, tolm::flags::light_mode{2});
    EXPECT_EQ(spr.texture_mode, 1u);
    EXPECT_EQ(spr.extra_light, 0.25f);
    EXPECT_EQ(spr.offset, vec3(0.1f, -0.2f, 3.0f));
    EXPECT_TRUE(diagnostics().empty());
}

// The second text puts one value on a line, with a comment in between and no newline at the end.
// The third goes on with another complete sprite and stray characters, which must have no effect.
TEST_F(sprite_loader_test, line_breaks_only_separate_values_and_what_follows_is_ignored) {
    auto const& one_line = load("fire.mat -1 1 2 3 4 5 6 7 8 9\n", "one.spr");
    auto const& many = load("fire.mat\n-1\n1\n2 # height\n3\n4\n5\n6\n7\n8\n9", "many.spr");
    auto const& followed =
        load("fire.mat -1 1 2 3 4 5 6 7 8 9 other.mat 0 0 0 0 0 0 0 0 0 0 ?!", "followed.spr");
    for (sprite const* spr : {&many, &followed}) {
        EXPECT_EQ(spr->material, one_line.material);
        EXPECT_EQ(spr->type, one_line.type);
        EXPECT_EQ(spr->width, one_line.width);
        EXPECT_EQ(spr->height, one_line.height);
        EXPECT_EQ(spr->geometry_mode, one_line.geometry_mode);
        EXPECT_EQ(spr->light_mode, one_line.light_mode);
        EXPECT_EQ(spr->texture_mode, one_line.texture_mode);
        EXPECT_EQ(spr->extra_light, one_line.extra_light);
        EXPECT_EQ(spr->offset, one_line.offset);
    }
    // The second material name is never looked up, otherwise its path would have been opened.
    EXPECT_EQ(files.open_count("mat/other.mat"), 0u);
}

// The second sprite passes a different colormap and still gets the first material. The manager
// finds the material by name, so the colormap of the first load stays in force.
TEST_F(sprite_loader_test, sprites_of_one_manager_share_their_material) {
    auto const& first = load("fire.mat 0 1 1 0 0 0 0 0 0 0", "first.spr");
    colormap const other{};
    files.add("misc/spr/second.spr", "fire.mat 0 1 1 0 0 0 0 0 0 0");
    auto const& second = manager.load<sprite>("second.spr", std::cref(other));
    EXPECT_EQ(first.material, second.material);
    EXPECT_EQ(files.open_count("mat/fire.mat"), 1u);
}

// The first file has nine of the ten numbers, and running out of input counts as a failed number
// conversion. The second has a word as its width, the third has no material name, and the fourth
// names a material that does not exist.
TEST_F(sprite_loader_test, a_missing_value_or_material_fails_the_sprite) {
    files.add("misc/spr/short.spr", "fire.mat 0 1 1 0 0 0 0 0 0\n");
    EXPECT_THROW(manager.load<sprite>("short.spr", std::cref(palette)),
                 tolm::text::invalid_numeric_conversion_exception);
    files.add("misc/spr/word.spr", "fire.mat 0 wide 1 0 0 0 0 0 0 0\n");
    EXPECT_THROW(manager.load<sprite>("word.spr", std::cref(palette)),
                 tolm::text::invalid_numeric_conversion_exception);
    files.add("misc/spr/empty.spr", "  # nothing\n");
    EXPECT_THROW(manager.load<sprite>("empty.spr", std::cref(palette)),
                 tolm::text::tokenizer_assertion_exception);
    files.add("misc/spr/gone.spr", "gone.mat 0 1 1 0 0 0 0 0 0 0\n");
    EXPECT_THROW(manager.load<sprite>("gone.spr", std::cref(palette)), tolm::io::file_not_found_exception);

    EXPECT_THAT(diagnostics(), ElementsAre("critical error [contentmanager] file 'short.spr' was not loaded",
                                           "critical error [contentmanager] file 'word.spr' was not loaded",
                                           "error [tokenizer] expected filename @2:1",
                                           "critical error [contentmanager] file 'empty.spr' was not loaded",
                                           "critical error [contentmanager] file 'gone.mat' not found",
                                           "critical error [contentmanager] file 'gone.spr' was not loaded"));
}

} // namespace
