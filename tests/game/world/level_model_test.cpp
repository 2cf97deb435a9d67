/*
 * Checks the model that a level is played on: it copies the sectors, surfaces, adjoins and header
 * of the loaded level, so play can change them and leave the asset as it was. The fixture loads a
 * three-room level text from memory through the content manager and builds the model from it, with
 * no presenter running. The tests compare the model with the asset, write to the copies, and try
 * the lookups at and beyond their bounds.
 */
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "cog/compiler.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/assets/inventory.hpp"
#include "game/content/assets/level.hpp"
#include "game/content/loaders/level_loader.hpp"
#include "game/world/level_model.hpp"
#include "level_text.hpp"
#include "writers/cmp_writer.hpp"
#include "support/memory_file_system.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace {

using tolm::content::assets::level;
using tolm::game::world::level_model;
using tolm::game::world::components::thing;
using vec2 = tolm::math::vector<2, float>;

// A level of three rooms loaded through the real loader, and a model of it.
tolm::test::memory_file_system level_files() {
    tolm::test::memory_file_system files;
    // The level text names dflt.cmp as its colormap, so the file has to be there when the level
    // loads.
    files.add("misc/cmp/dflt.cmp", tolm::writers::cmp_writer().build());
    tolm::game::testing::level_text text;
    text.rooms = 3;
    text.templates = {"crate none type=debris"};
    files.add("jkl/test.jkl", text.build());
    return files;
}

class level_model_test : public ::testing::Test {
protected:
    // The order of these members matters: the manager takes the report and files, the compiler
    // takes the verbs, the level needs both, and the model is built from the bus, level and items.
    tolm::test::memory_file_system files = level_files();
    tolm::diagnostics::stored_report report;
    tolm::content::content_manager manager{report, files};
    tolm::cog::verbs::verb_table verbs;
    tolm::cog::compiler compiler{verbs};
    level const& lev = manager.load<level>("test.jkl", std::cref(compiler));
    tolm::content::assets::inventory items;
    tolm::utility::event_bus bus;
    level_model model{bus, lev, items};
};

TEST_F(level_model_test, copies_the_level_and_changes_only_its_copies) {
    ASSERT_EQ(model.sectors.size(), 3u);
    ASSERT_EQ(model.surfaces.size(), 18u);
    ASSERT_EQ(model.adjoins.size(), 4u);
    EXPECT_EQ(model.surfaces[0].adjoin, 0);
    // Surface 0 is the wall of room 0 towards room 1. Its adjoin 0 is paired with adjoin 1, which
    // belongs to surface 7 (6 * 1 + 1) in sector 1.
    EXPECT_EQ(model.surfaces[0].adjoined_sector, 1);
    EXPECT_EQ(model.surfaces[7].normal, lev.surfaces[7].normal);
    EXPECT_EQ(model.surfaces[7].vertices, lev.surfaces[7].vertices);
    EXPECT_EQ(model.surfaces[7].cel, -1);
    EXPECT_EQ(model.sectors[2].vertices, lev.sectors[2].vertices);

    model.sectors[1].flags |= 0x4;
    model.sectors[1].tint = {1, 1, 1};
    model.surfaces[3].surface_flags |= 0x2;
    model.adjoins[0].flags = 0;
    model.header.ceiling_sky_offset = vec2(5, 6);
    EXPECT_EQ(lev.sectors[1].flags, 0u);
    EXPECT_EQ(lev.sectors[1].tint, (tolm::math::vector<3, float>(0, 0, 0)));
    EXPECT_EQ(lev.surfaces[3].surface_flags, 0u);
    EXPECT_EQ(lev.adjoins[0].flags, 0x7u);
    EXPECT_EQ(lev.header.ceiling_sky_offset, vec2(0, 0));

    // No presenter has started the level, so there is no player yet.
    EXPECT_EQ(model.local_player, -1);
    EXPECT_TRUE(model.player_starts.empty());
    EXPECT_EQ(model.level_time, 0.0);
    EXPECT_EQ(model.camera_model.cameras.size(), 2u);
    EXPECT_EQ(model.camera_model.pov_key_mix, -1);
    EXPECT_EQ(model.dynamic_tint, (std::array<float, 3>{0, 0, 0}));
}

TEST_F(level_model_test, each_surface_knows_its_sector_and_index) {
    for (int s = 0; s < 3; ++s) {
        // Rooms have six surfaces each, numbered in a row: sector 1 owns 6 to 11.
        for (int k = 6 * s; k < 6 * s + 6; ++k) {
            auto const& data = model.surfaces[static_cast<std::size_t>(k)].object_data;
            EXPECT_EQ(data.sector, s);
            EXPECT_EQ(data.surface, k);
        }
    }
}

TEST_F(level_model_test, checked_lookups_find_only_what_the_level_has) {
    int const big = std::numeric_limits<int>::max();
    for (int index : {-1, 3, big, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(model.find_sector(index), nullptr) << index;
    }
    for (int index : {-1, 18, big}) {
        EXPECT_EQ(model.find_surface(index), nullptr) << index;
    }
    // The text lists only crate, but the level also holds the template "none", so 2 is the first
    // index past the end.
    for (int index : {-1, 2, big}) {
        EXPECT_EQ(model.find_template(index), nullptr) << index;
    }
    EXPECT_EQ(model.find_sector(2), &model.sectors[2]);
    EXPECT_EQ(model.find_surface(17), &model.surfaces[17]);
    // Templates are not copied: the lookup points into the level itself, unlike those for sectors
    // and surfaces.
    EXPECT_EQ(model.find_template(1), &lev.templates[1]);

    // Only an entity with a thing component is a thing.
    auto const e = model.ecs.make_entity();
    EXPECT_EQ(model.find_thing(e), nullptr);
    EXPECT_THROW(model.get_thing(e), tolm::game::world::no_thing_exception);
    auto& created = model.ecs.emplace_component<thing>(e, lev.templates[1]);
    EXPECT_EQ(&model.get_thing(e), &created);
    EXPECT_EQ(model.find_thing(-1), nullptr);
    EXPECT_EQ(model.find_thing(e + 1), nullptr);
    // Erasing through the ecs works at once, while the presenter's destroy_thing waits for the end
    // of the step.
    model.ecs.erase_entity(e);
    EXPECT_EQ(model.find_thing(e), nullptr);
}

} // namespace
