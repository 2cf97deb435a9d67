// A synthetic episode, mounted through the virtual file system and loaded
// through the content manager and the real loaders: the level with every
// asset it names, and the inventory.
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "cog/compiler.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/assets/inventory.hpp"
#include "game/content/assets/level.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/assets/puppet.hpp"
#include "game/content/assets/soundclass.hpp"
#include "game/content/assets/sprite.hpp"
#include "game/content/loaders/inventory_loader.hpp"
#include "game/content/loaders/level_loader.hpp"
#include "game/content/loaders/sample_assets.hpp"
#include "game/content/vfs/temporary_folder.hpp"
#include "game/content/vfs/virtual_file_system.hpp"
#include "writers/cmp_writer.hpp"
#include "support/gl_context.hpp"
#include "writers/gob_writer.hpp"
#include "writers/mat_writer.hpp"
#include "writers/wav_writer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using testing::ElementsAre;
using tolm::cog::vm::type;
using tolm::content::assets::inventory;
using tolm::content::assets::level;
using vec3 = tolm::math::vector<3, float>;

// Counts the files that the wrapped file system opens, by requested path.
class counting_file_system : public tolm::io::file_system {
public:
    // Keeps only a reference, so the wrapped file system must outlive this one.
    explicit counting_file_system(tolm::io::file_system const& inner) : inner(inner) {}

    // Counts after the inner call, so an open that throws leaves no entry. The generic form of the
    // path uses forward slashes, which keeps the keys the same on every platform.
    std::unique_ptr<tolm::io::read_only_file> open(boost::filesystem::path const& path) const override {
        auto file = inner.open(path);
        ++opens[path.generic_string()];
        return file;
    }

    // Mutable because open is const in the interface but has to count.
    mutable std::map<std::string, int> opens;

private:
    tolm::io::file_system const& inner;
};

// Declares 17 symbols. The message and the local one take no value from the level, which leaves
// 15; the level's line for door.cog must list them in this order.
std::string const door_cog = "# every kind of value a level gives\n"
                             "symbols\n"
                             "ai brain\ncog partner\nflex delay\nfloat speed\nint count\nkeyframe pose\n"
                             "material skin\nmessage activated\nmodel shape\nsector room\nsound hum\n"
                             "string text\nsurface wall\ntemplate kind\nthing door linkid=1\nvector offset\n"
                             "int moving=0 local\n"
                             "end\n"
                             "code\n"
                             "activated:\n"
                             "    moving = 1;\n"
                             "    return;\n"
                             "end\n";

// Apart from the message there is one symbol, so the level gives this script a single value.
std::string const actor_cog = "symbols\nthing self\nmessage created\nend\ncode\ncreated:\n    return;\nend\n";
// The flags stand before the symbols and end up in the compiled script, where the inventory test
// reads them back.
std::string const item_cog =
    "flags=0x1\nsymbols\nmessage activated\nend\ncode\nactivated:\n    return;\nend\n";

// The quoted first line is the episode name that SetUp checks.
std::string const episode_jk = "\"Test Episode\"\nTYPE 1\nSEQ 1\n1: 1 1 LEVEL test.jkl 0 0 0 0\nend\n";

// Bins 1 and 40 name the same script, to show that it is shared; bin 60 names none.
std::string const items_dat = "# bin    id  min  max  flags\n"
                              "fists    1   0    1    0x4   cog=item.cog\n"
                              "health   40  0    200  0x20  cog=item.cog\n"
                              "keys     60  0    1    0\n"
                              "end\n";

// Sector 0 owns surfaces 0 to 2 and sector 1 surfaces 3 to 5, given as first index and count.
// Surface 2 uses adjoin 0 and surface 3 adjoin 1, and each adjoin names the other as its mirror.
// The boxes of sector 0 are all zeros and sector 1 gives none. Thing 1 uses a template that is not
// defined, and thing 3 writes its template in capitals. The tests depend on these indices and
// numbers, so a change here has to be carried over to them.
std::string const test_jkl =
    "# a two-room level\n"
    "SECTION: JK\n"
    "SECTION: HEADER\n"
    "Version 1\nWorld Gravity 3.5\nCeiling Sky Z 15\nHorizon Distance 100\n"
    "Horizon Pixels per Rev 768\nHorizon Sky Offset 0 0\nCeiling Sky Offset 0 0\n"
    "MipMap Distances 1 2 3 4\nLOD Distances 0.3 0.6 0.9 1.2\n"
    "Perspective distance 2\nGouraud distance 2\n"
    "SECTION: MATERIALS\n"
    "World materials 2\n"
    "0: wall.mat 1 1\n"
    "1: floor.mat 1 1\n"
    "end\n"
    "SECTION: GEORESOURCE\n"
    "World Colormaps 1\n"
    "0: dflt.cmp\n"
    "World vertices 6\n"
    "0: 0 0 0\n1: 1 0 0\n2: 1 1 0\n3: 0 1 1\n4: 2 0 -1\n5: 2 1 2\n"
    "World texture vertices 2\n"
    "0: 0 0\n1: 16 32\n"
    "World adjoins 2\n"
    "0: 0x7 1 0.0\n"
    "1: 0x7 0 0.0\n"
    "World surfaces 6\n"
    "0: 0 0x4 0 4 3 1 -1 0.5 3 0,1 1,0 2,0 0.1 0.2 0.3\n"
    "1: 1 0x4 0 4 3 1 -1 0 3 0,0 2,1 3,0 0 0 0\n"
    "2: -1 0 0 0 3 0 0 0 3 1,-1 2,-1 3,-1 0 0 0\n"
    "3: -1 0 0 0 3 0 1 0 3 1,-1 2,-1 3,-1 0 0 0\n"
    "4: 0 0x4 0 4 3 1 -1 0 3 1,0 4,1 5,0 0 0 0\n"
    "5: 1 0x4 0 4 3 1 -1 0 3 2,0 4,1 5,0 0 0 0\n"
    "0: 0 0 1\n1: 0 1 0\n2: 1 0 0\n3: -1 0 0\n4: 0 -1 0\n5: 0 0 -1\n"
    "SECTION: SECTORS\n"
    "World sectors 2\n"
    "SECTOR 0\nFLAGS 0\nAMBIENT LIGHT 0.5\nEXTRA LIGHT 0\nCOLORMAP 0\n"
    "TINT 0 0 0\nBOUNDBOX 0 0 0 0 0 0\nCOLLIDEBOX 0 0 0 0 0 0\nSOUND hum.wav 0.5\n"
    "CENTER 0.5 0.5 0.5\nRADIUS 1\nVERTICES 4\n0: 0\n1: 1\n2: 2\n3: 3\nSURFACES 0 3\n"
    "SECTOR 1\nFLAGS 0x2\nCOLORMAP 0\nVERTICES 4\n0: 1\n1: 2\n2: 4\n3: 5\nSURFACES 3 3\n"
    "SECTION: COGS\n"
    "World cogs 2\n"
    "#num script values\n"
    "0: door.cog default.ai 1 1.5 2.5 7 stand.key wall.mat crate.3do 1 hum.wav hello 2 "
    "walker 0 (1/2/3)\n"
    "1: actor.cog 2\n"
    "end\n"
    "SECTION: TEMPLATES\n"
    "World templates 3\n"
    "_actor none type=actor model3d=crate.3do puppet=actor.pup soundclass=actor.snd "
    "cog=actor.cog health=50 thingflags=0x400 move=physics frame=(1/0/0)\n"
    "walker _actor sprite=flame.spr vel=(1/2/3) orient=(0/90/0) creatething=_actor "
    "explode=none fleshhit=walker\n"
    "crate none collide=1 model3d=crate.3do mass=10 numframes=1 frame=(0/0/1:0/90/0)\n"
    "end\n"
    "SECTION: THINGS\n"
    "World things 4\n"
    "#num template name x y z pitch yaw roll sector\n"
    "0: walker w1 0.5 0.5 0.5 0 0 0 0\n"
    "1: ghost g 0 0 0 0 0 0 1\n"
    "2: crate c1 1.5 0.5 0.5 0 90 0 1 health=5 frame=(2/2/2)\n"
    "3: WALKER w2 0.2 0.2 0.2 0 0 0 0 vel=(0/0/0)\n"
    "end\n";

class episode_level_test : public tolm::test::gl_context_test {
protected:
    void SetUp() override {
        // The base class goes first, since loading materials puts their cels on the GL.
        gl_context_test::SetUp();
        // The folders have to exist before the archive is written into one of them.
        for (char const* folder : {"game/restricted", "game/resource", "game/episode"}) {
            boost::filesystem::create_directories(data.path / folder);
        }
        // Four samples, a count that the test of the sector sound looks for.
        std::vector<std::int16_t> const samples = {0, 100, -100, 200};
        // Entries use backslashes, and the level is stored in capitals, while the loaders ask for
        // paths such as jkl/test.jkl; the lookup has to bridge both. The material skin.mat lies
        // under 3do/mat rather than mat, so a material has to be found in either folder.
        tolm::writers::gob_writer()
            .add("episode.jk", episode_jk)
            .add("JKL\\TEST.JKL", test_jkl)
            .add("misc\\cmp\\dflt.cmp", tolm::writers::cmp_writer().build())
            .add("mat\\wall.mat", tolm::writers::mat_writer().add_texture(2, 2, {1, 2, 3, 4}).build())
            .add("mat\\floor.mat", tolm::writers::mat_writer().add_color(5).build())
            .add("3do\\mat\\skin.mat", tolm::writers::mat_writer().add_color(9).build())
            .add("3do\\crate.3do", tolm::test::triangle_model("skin.mat"))
            .add("3do\\key\\stand.key", tolm::test::still_animation())
            .add("3do\\key\\walk.key", tolm::test::still_animation())
            .add("misc\\pup\\actor.pup", tolm::test::two_key_puppet("stand.key", "walk.key"))
            .add("misc\\snd\\actor.snd", "create step.wav\nhurtimpact hurt.wav 0x1\nactivate step.wav\n")
            .add("sound\\step.wav", tolm::writers::wav_writer().add_samples(samples).build())
            .add("sound\\hurt.wav",
                 tolm::writers::wav_writer().set_format(2, 11025).add_samples(samples).build())
            .add("sound\\hum.wav", tolm::writers::wav_writer().add_samples(samples).build())
            .add("misc\\spr\\flame.spr", tolm::test::sprite_of("floor.mat"))
            .add("cog\\door.cog", door_cog)
            .add("cog\\actor.cog", actor_cog)
            .add("cog\\item.cog", item_cog)
            .add("misc\\items.dat", items_dat)
            .write(data.path / "game/episode/test.gob");

        // Comes after the archive is written, because the episode has to be listed as soon as the
        // constructor returns.
        vfs = std::make_unique<tolm::content::vfs::virtual_file_system>(
            data.path / "game/restricted", data.path / "game/resource", data.path / "game/episode", report);
        // A fatal failure in SetUp keeps the test body from running, so no test meets the pointers
        // that would still be null.
        ASSERT_EQ(vfs->episodes.size(), 1u);
        ASSERT_EQ(vfs->episodes[0]->get_episode().get_name(), "Test Episode");
        // The files of the level lie in this episode's archive, so it is made current before
        // anything is loaded. The pointer is borrowed from the list that the file system owns.
        vfs->current_episode = vfs->episodes[0].get();
        // Sits between the manager and the virtual file system, so that every open the manager
        // asks for is counted.
        files = std::make_unique<counting_file_system>(*vfs);
        manager = std::make_unique<tolm::content::content_manager>(report, *files);
    }

    // The compiler travels by reference to the loader, which needs it for the scripts. The level
    // stays with the manager, so the result must not be used after the manager is gone.
    level const& load_level() { return manager->load<level>("test.jkl", std::cref(compiler)); }

    tolm::test::temporary_folder data;
    tolm::diagnostics::stored_report report;
    tolm::cog::verbs::verb_table verbs;
    // Built from verbs, which therefore has to be declared before it.
    tolm::cog::compiler compiler{verbs};
    // Members are destroyed in reverse order: the manager goes first, then the counting wrapper,
    // then the file system it refers to. Keep this order of declaration.
    std::unique_ptr<tolm::content::vfs::virtual_file_system> vfs;
    std::unique_ptr<counting_file_system> files;
    std::unique_ptr<tolm::content::content_manager> manager;
};

TEST_F(episode_level_test, the_level_loads_with_every_asset_it_names) {
    auto const& lev = load_level();
    // The only diagnostics are for the thing whose template the level lacks.
    std::vector<std::string> reasons;
    for (auto const& e : report.get_errors()) {
        reasons.push_back(e.reason);
    }
    // The ghost thing causes both: it is dropped, so 3 of the 4 announced things remain. The
    // report is also shared with the file system, so trouble in mounting would show up here as
    // well.
    EXPECT_THAT(reasons,
                ElementsAre("thing uses undefined template 'ghost'", "expected 4 things, found 3 entries"));
    // The level was requested as test.jkl; the reported name includes the folder it was found in.
    EXPECT_EQ(report.get_errors()[0].location.filename, "jkl/test.jkl");

    EXPECT_EQ(lev.header.gravity, 3.5f);
    ASSERT_EQ(lev.colormaps.size(), 1u);
    EXPECT_EQ(lev.first_colormap, lev.colormaps[0]);

    // Materials: a texture and a colour, with their cels on the GL.
    ASSERT_EQ(lev.materials.size(), 2u);
    auto const* wall = std::get<0>(lev.materials[0]);
    ASSERT_NE(wall, nullptr);
    ASSERT_EQ(wall->cels.size(), 1u);
    // Matches the 2 by 2 texture that SetUp wrote.
    EXPECT_EQ(wall->size.width(), 2);
    ASSERT_NE(std::get<0>(lev.materials[1]), nullptr);
    EXPECT_EQ(std::get<0>(lev.materials[1])->cels.size(), 1u);

    // Geometry: the mirrored adjoin links the two rooms.
    ASSERT_EQ(lev.surfaces.size(), 6u);
    // Surface 2 uses adjoin 0, whose mirror is adjoin 1. That one is used by surface 3, which
    // belongs to sector 1, so 1 is the sector behind surface 2. The way back from surface 3 leads
    // to sector 0 in the same manner.
    EXPECT_EQ(lev.surfaces[2].adjoined_sector, 1);
    EXPECT_EQ(lev.surfaces[3].adjoined_sector, 0);
    ASSERT_EQ(lev.sectors.size(), 2u);
    EXPECT_EQ(lev.sectors[0].colormap, lev.colormaps[0]);
    // The zeros in the file are not kept: the box spans the sector's vertices 0 to 3, which reach
    // from (0, 0, 0) to (1, 1, 1).
    EXPECT_EQ(lev.sectors[0].bound_box.min, vec3(0, 0, 0));
    EXPECT_EQ(lev.sectors[0].bound_box.max, vec3(1, 1, 1));
    // Sector 1 uses vertices 1, 2, 4 and 5. Their x runs from 1 to 2, y from 0 to 1 and z from -1
    // to 2.
    EXPECT_EQ(lev.sectors[1].collide_box.min, vec3(1, 0, -1));
    EXPECT_EQ(lev.sectors[1].collide_box.max, vec3(2, 1, 2));
    ASSERT_NE(lev.sectors[0].sound, nullptr);
    EXPECT_EQ(lev.sectors[0].sound->buffer.getSampleCount(), 4u);

    // Templates inherit from their parents.
    ASSERT_EQ(lev.templates.size(), 4u);
    // The section lists three templates; the fourth entry is the one at index 0 that the name none
    // stands for.
    int const actor_index = lev.template_map.at("_actor");
    int const walker_index = lev.template_map.at("walker");
    auto const& actor = lev.templates[static_cast<std::size_t>(actor_index)];
    auto const& walker = lev.templates[static_cast<std::size_t>(walker_index)];
    EXPECT_EQ(walker.type, tolm::flags::thing_type::actor);
    EXPECT_EQ(walker.move, tolm::flags::move_type::physics);
    EXPECT_EQ(walker.health, 50.0f);
    EXPECT_EQ(walker.flags, 0x400);
    ASSERT_NE(walker.model3d, nullptr);
    // The same pointer as in the parent: inheriting copies the reference to the asset and does not
    // load the model again.
    EXPECT_EQ(walker.model3d, actor.model3d);
    EXPECT_EQ(walker.model3d->materials.size(), 1u);
    ASSERT_NE(walker.puppet, nullptr);
    EXPECT_NE(walker.puppet->modes[0][1].animation, nullptr);
    ASSERT_NE(walker.soundclass, nullptr);
    EXPECT_NE(walker.cog, nullptr);
    EXPECT_EQ(walker.cog, actor.cog);
    ASSERT_NE(walker.sprite, nullptr);
    // The sprite names floor.mat, which is also material 1 of the level, so both routes lead to
    // one object.
    EXPECT_EQ(walker.sprite->material, std::get<0>(lev.materials[1]));
    // The sprite was set on the child only and must not leak back into the parent.
    EXPECT_EQ(actor.sprite, nullptr);
    EXPECT_EQ(walker.vel, vec3(1, 2, 3));
    EXPECT_EQ(walker.frames.size(), 1u);
    // The name _actor resolves to an index and none to 0. The walker line also names itself in
    // fleshhit, so a template has to be known by name while its own parameters are read.
    EXPECT_EQ(walker.creatething, actor_index);
    EXPECT_EQ(walker.explode, 0);
    EXPECT_EQ(walker.fleshhit, walker_index);
    // A yaw of 90 degrees, stored as the sine of half the angle.
    EXPECT_NEAR(walker.orient.z, std::sin(0.25 * M_PI), 1e-6);

    // Things: the one of an undefined template is left out, and those after
    // it move up.
    ASSERT_EQ(lev.things.size(), 3u);
    EXPECT_EQ(lev.things[0].sector, 0);
    EXPECT_EQ(lev.things[0].model3d, walker.model3d);
    // The template is turned by 90 degrees, but the thing's own angles are all 0 and replace that,
    // leaving the identity.
    EXPECT_EQ(lev.things[0].orient, tolm::math::quaternion<float>());
    auto const& crate = lev.things[1];
    EXPECT_EQ(crate.sector, 1);
    EXPECT_EQ(crate.position, vec3(1.5f, 0.5f, 0.5f));
    EXPECT_EQ(crate.health, 5.0f);
    EXPECT_EQ(crate.mass, 10.0f);
    EXPECT_EQ(crate.collide, 1);
    // One frame comes from the template and one from the thing's own line, in that order.
    ASSERT_EQ(crate.frames.size(), 2u);
    EXPECT_EQ(crate.frames[0].second, vec3(0, 90, 0));
    EXPECT_EQ(crate.frames[1].first, vec3(2, 2, 2));
    // This thing writes WALKER in capitals and still finds the template. Its own velocity replaces
    // the inherited (1, 2, 3), while the sprite, which its line does not mention, is kept.
    EXPECT_EQ(lev.things[2].position, vec3(0.2f, 0.2f, 0.2f));
    EXPECT_EQ(lev.things[2].vel, vec3(0, 0, 0));
    EXPECT_EQ(lev.things[2].sprite, walker.sprite);

    // Cogs: one value per symbol that is neither local nor a message.
    ASSERT_EQ(lev.cogs.size(), 2u);
    auto const& [door, values] = lev.cogs[0];
    ASSERT_NE(door, nullptr);
    std::vector<type> kinds;
    for (auto const& v : values) {
        kinds.push_back(v.get_type());
    }
    // Assets and templates arrive as strings holding their names, while sectors, surfaces and
    // things arrive as integers. Both flex and float become floating.
    EXPECT_THAT(kinds, ElementsAre(type::string, type::integer, type::floating, type::floating, type::integer,
                                   type::string, type::string, type::string, type::integer, type::string,
                                   type::string, type::integer, type::string, type::integer, type::vector));
    EXPECT_STREQ(static_cast<char const*>(values[0]), "default.ai");
    // Indices count values, not symbols. Up to the material they match the declarations; after the
    // message, which takes no value, they lag by one, so the template is value 12 and the vector
    // value 14.
    EXPECT_EQ(static_cast<float>(values[3]), 2.5f);
    EXPECT_STREQ(static_cast<char const*>(values[12]), "walker");
    EXPECT_EQ(static_cast<vec3>(values[14]), vec3(1, 2, 3));
    // The level lists this script itself and the template names it too; both hold the same object.
    EXPECT_EQ(std::get<0>(lev.cogs[1]), actor.cog);
    EXPECT_EQ(static_cast<int>(std::get<1>(lev.cogs[1])[0]), 2);
}

TEST_F(episode_level_test, each_asset_is_loaded_once_per_manager) {
    auto const& lev = load_level();
    // Loaded through the same manager as the level, so the counts below cover both.
    auto const& items = manager->load<inventory>("items.dat", std::cref(compiler));
    // Compares addresses: a second request must return the very same level.
    EXPECT_EQ(&load_level(), &lev);

    std::map<std::string, int> const once = {
        {"jkl/test.jkl", 1},       {"misc/cmp/dflt.cmp", 1},  {"mat/wall.mat", 1},
        {"mat/floor.mat", 1},      {"3do/mat/skin.mat", 1},   {"3do/crate.3do", 1},
        {"3do/key/stand.key", 1},  {"3do/key/walk.key", 1},   {"misc/pup/actor.pup", 1},
        {"misc/snd/actor.snd", 1}, {"sound/step.wav", 1},     {"sound/hurt.wav", 1},
        {"sound/hum.wav", 1},      {"misc/spr/flame.spr", 1}, {"cog/door.cog", 1},
        {"cog/actor.cog", 1},      {"cog/item.cog", 1},       {"misc/items.dat", 1},
    };
    // Comparing whole maps catches a file opened twice as well as one that should not have been
    // opened. Several files are named more than once: step.wav twice in the sound class, floor.mat
    // by the level and the sprite, item.cog by two bins.
    EXPECT_EQ(files->opens, once);

    // The bins share their script.
    EXPECT_THAT(std::vector<int>({items.bins.begin()->first, std::next(items.bins.begin())->first}),
                ElementsAre(1, 40));
    ASSERT_NE(items.get_bin(1).cog, nullptr);
    EXPECT_EQ(items.get_bin(1).cog, items.get_bin(40).cog);
    // The value of the flags line at the top of the script.
    EXPECT_EQ(items.get_bin(1).cog->compiled.flags, 1u);
    // The line for keys names no script, so the pointer stays null.
    EXPECT_EQ(items.get_bin(60).cog, nullptr);
    EXPECT_EQ(items.bin_ids.at("health"), 40);

    // A second manager loads everything anew.
    tolm::content::content_manager second(report, *files);
    // Uses the same counting file system, so its opens add to those of the first manager: 1 + 1 =
    // 2. Both managers are alive during the comparisons, so different addresses do mean different
    // objects.
    auto const& again = second.load<level>("test.jkl", std::cref(compiler));
    EXPECT_NE(&again, &lev);
    EXPECT_NE(again.templates[1].model3d, lev.templates[1].model3d);
    EXPECT_EQ(files->opens.at("mat/wall.mat"), 2);
    EXPECT_EQ(files->opens.at("cog/actor.cog"), 2);
}

} // namespace
