/*
 * Sound class texts are loaded through the content manager and the resulting table of slots is
 * checked. A line names a subclass, then a sound file, then up to four numbers: flags, minimum
 * radius, maximum radius and volume. The subclass selects the slot, the sound becomes an id of the
 * same manager, and numbers left out keep what the slot held before. Unknown subclasses and sounds
 * that do not load are reported and survived, while a malformed number ends the load.
 */
#include "base/content/assets/sound.hpp"
#include "base/content/loaders/sound_loader.hpp"
#include "base/text/exception.hpp"
#include "game/content/assets/soundclass.hpp"
#include "game/content/flags/sound_subclass_type.hpp"
#include "game/content/loaders/soundclass_loader.hpp"
#include "loader_test.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using testing::ElementsAre;
using tolm::content::assets::sound;
using tolm::content::assets::soundclass;
using tolm::content::assets::soundclass_entry;
using tolm::flags::sound_subclass_type;

class soundclass_loader_test : public tolm::test::loader_test {
protected:
    soundclass_loader_test() {
        // The sound loader keeps an empty buffer for bytes it cannot decode.
        files.add("sound/step.wav", "").add("sound/jump.wav", "").add("voice/pain.wav", "");
    }

    // Repeated loads in one test need different names, or the manager would return the first sound
    // class again.
    soundclass const& load(std::string const& text, std::string const& name = "test.snd") {
        files.add("misc/snd/" + name, text);
        return manager.load<soundclass>(name);
    }

    // The numeric value of the subclass is the index of its slot, so the order of the enumeration
    // is part of the table's layout.
    static soundclass_entry const& entry(soundclass const& snd, sound_subclass_type subclass) {
        return snd.entries[static_cast<std::size_t>(subclass)];
    }

    // These are the defaults of a slot that no line has touched: sound -1 for none, no flags,
    // radii 1 and 4, and full volume.
    static bool is_unset(soundclass_entry const& e) {
        return e.sound == -1 && e.flags == 0 && e.min_radius == 1.0f && e.max_radius == 4.0f &&
               e.volume == 1.0f;
    }
};

// Comments and blank lines fill nothing, so every slot keeps its defaults.
TEST_F(soundclass_loader_test, an_empty_file_leaves_every_slot_unset) {
    auto const& snd = load("# nothing\n\n");
    for (auto const& e : snd.entries) {
        EXPECT_TRUE(is_unset(e));
    }
}

// The lines give none, one, two, three or four numbers after the sound, so each possible stopping
// point is covered. Mixed case as in HurtImpact finds the same slot as lower case.
TEST_F(soundclass_loader_test, a_line_fills_its_slot_up_to_the_values_it_gives) {
    auto const& snd = load("create step.wav\n"
                           "  # a comment line\n"
                           "\n"
                           "lwalkhard step.wav 0x81 0.5 2.5 0.75\n"
                           "jump jump.wav 4\n"
                           "HurtImpact pain.wav -1 2\n"
                           "reserved8 jump.wav 1 2 3\n");
    // The sounds were loaded along with the sound class, so asking by name returns the ids that
    // the slots should hold.
    int const step = manager.load_id<sound>("step.wav");
    int const jump = manager.load_id<sound>("jump.wav");

    auto const& create = entry(snd, sound_subclass_type::create);
    EXPECT_EQ(create.sound, step);
    EXPECT_EQ(create.flags, 0);
    EXPECT_EQ(create.min_radius, 1.0f);
    EXPECT_EQ(create.max_radius, 4.0f);
    EXPECT_EQ(create.volume, 1.0f);

    auto const& walk = entry(snd, sound_subclass_type::lwalkhard);
    EXPECT_EQ(walk.sound, step);
    // Flags may be written in hexadecimal, and -1 is accepted too, as the hurtimpact line shows.
    EXPECT_EQ(walk.flags, 0x81);
    EXPECT_EQ(walk.min_radius, 0.5f);
    EXPECT_EQ(walk.max_radius, 2.5f);
    EXPECT_EQ(walk.volume, 0.75f);

    EXPECT_EQ(entry(snd, sound_subclass_type::jump).sound, jump);
    EXPECT_EQ(entry(snd, sound_subclass_type::jump).flags, 4);
    // The jump line stops after its flags, so the radius is still the default.
    EXPECT_EQ(entry(snd, sound_subclass_type::jump).min_radius, 1.0f);

    // Found under "voice", the sound loader's second folder.
    auto const& hurt = entry(snd, sound_subclass_type::hurtimpact);
    EXPECT_EQ(hurt.sound, manager.load_id<sound>("pain.wav"));
    EXPECT_EQ(hurt.flags, -1);
    EXPECT_EQ(hurt.min_radius, 2.0f);

    EXPECT_EQ(entry(snd, sound_subclass_type::reserved8).max_radius, 3.0f);
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(soundclass_loader_test, every_subclass_name_has_its_slot) {
    // The names stand in slot order. Moving one of them here changes the slot it is expected in.
    char const* const names[] = {
        "reserved",     "create",       "activate",     "startmove",      "stopmove",    "moving",
        "lwalkhard",    "rwalkhard",    "lrunhard",     "rrunhard",       "lwalkmetal",  "rwalkmetal",
        "lrunmetal",    "rrunmetal",    "lwalkwater",   "rwalkwater",     "lrunwater",   "rrunwater",
        "lwalkpuddle",  "rwalkpuddle",  "lrunpuddle",   "rrunpuddle",     "lwalkearth",  "rwalkearth",
        "lrunearth",    "rrunearth",    "enterwater",   "enterwaterslow", "exitwater",   "exitwaterslow",
        "lswimsurface", "rswimsurface", "treadsurface", "lswimunder",     "rswimunder",  "treadunder",
        "jump",         "jumpmetal",    "jumpearth",    "jumpwater",      "landhard",    "landmetal",
        "landwater",    "landpuddle",   "landearth",    "landhurt",       "hithard",     "hitmetal",
        "hitearth",     "deflected",    "scrapehard",   "scrapemetal",    "scrapeearth", "hitdamaged",
        "falling",      "corpsehit",    "hurtimpact",   "hurtenergy",     "hurtfire",    "hurtmagic",
        "hurtspecial",  "drowning",     "choking",      "death1",         "death2",      "deathunder",
        "drowned",      "splattered",   "pant",         "breath",         "gasp",        "fire1",
        "fire2",        "fire3",        "fire4",        "curious",        "alert",       "idle",
        "gloat",        "fear",         "boast",        "happy",          "victory",     "help",
        "flee",         "search",       "calm",         "surprise",       "reserved1",   "reserved2",
        "reserved3",    "reserved4",    "reserved5",    "reserved6",      "reserved7",   "reserved8",
    };
    std::string text;
    int number = 0;
    for (char const* name : names) {
        // Each line carries its own position as flags, from 0 for reserved to 95 for reserved8, so
        // a name that lands in a wrong slot shows up as a wrong number.
        text += std::string(name) + " step.wav " + std::to_string(number++) + "\n";
    }
    auto const& snd = load(text);
    for (std::size_t i = 0; i < snd.entries.size(); ++i) {
        // The list has 16 rows of 6 names, 96 in all. Slots beyond these, if the table has them,
        // must remain unset.
        if (i < 96) {
            EXPECT_EQ(snd.entries[i].flags, static_cast<int>(i));
        } else {
            EXPECT_TRUE(is_unset(snd.entries[i])) << i;
        }
    }
}

// The whole line is skipped, so its numbers are not taken for another subclass and the next line
// is read normally. The warning shows the name in lower case and points at its start.
TEST_F(soundclass_loader_test, an_unknown_subclass_is_warned_about_and_its_line_skipped) {
    auto const& snd = load("Explode step.wav 1 2 3 4\n"
                           "activate step.wav 2\n");
    EXPECT_THAT(diagnostics(),
                ElementsAre("warning [SoundClassLoader::Parse] unknown subclass explode @1:1"));
    EXPECT_EQ(entry(snd, sound_subclass_type::activate).flags, 2);
}

// A missing file costs only the sound: flags 8 and radius 0.5 are still stored. A line without a
// filename leaves its slot unset, and the error points at column 9, just after the eight letters
// of activate.
TEST_F(soundclass_loader_test, a_sound_that_does_not_load_leaves_no_sound_and_the_numbers_are_read) {
    auto const& snd = load("create none.wav 8 0.5\n"
                           "activate\n"
                           "jump jump.wav 1");
    auto const& create = entry(snd, sound_subclass_type::create);
    EXPECT_EQ(create.sound, -1);
    EXPECT_EQ(create.flags, 8);
    EXPECT_EQ(create.min_radius, 0.5f);
    EXPECT_TRUE(is_unset(entry(snd, sound_subclass_type::activate)));
    // The last line needs no newline.
    EXPECT_EQ(entry(snd, sound_subclass_type::jump).flags, 1);
    EXPECT_THAT(diagnostics(), ElementsAre("critical error [contentmanager] file 'none.wav' not found",
                                           "error [tokenizer] expected filename @2:9"));
}

// The second create line replaces the sound and the flags. Radii and volume stay as the first line
// set them and do not return to the defaults.
TEST_F(soundclass_loader_test, a_later_line_changes_only_the_values_it_gives) {
    auto const& snd = load("create step.wav 1 2 3 0.5\n"
                           "create jump.wav 7\n");
    auto const& create = entry(snd, sound_subclass_type::create);
    EXPECT_EQ(create.sound, manager.load_id<sound>("jump.wav"));
    EXPECT_EQ(create.flags, 7);
    EXPECT_EQ(create.min_radius, 2.0f);
    EXPECT_EQ(create.max_radius, 3.0f);
    EXPECT_EQ(create.volume, 0.5f);
}

TEST_F(soundclass_loader_test, sound_classes_of_one_manager_share_their_sounds) {
    auto const& first = load("create step.wav\n", "first.snd");
    auto const& second = load("lrunhard step.wav\n", "second.snd");
    EXPECT_EQ(entry(first, sound_subclass_type::create).sound,
              entry(second, sound_subclass_type::lrunhard).sound);
    // Two failed sounds would both be -1 and compare equal, so this check makes sure that a real
    // id is shared.
    EXPECT_GE(entry(first, sound_subclass_type::create).sound, 0);
    EXPECT_EQ(files.open_count("sound/step.wav"), 1u);
}

// The first four texts put a word where the flags, the minimum radius, the maximum radius and the
// volume belong. The fifth has a real number as flags, which is allowed.
TEST_F(soundclass_loader_test, a_value_that_is_not_a_number_ends_the_load) {
    for (char const* text :
         {"create step.wav loud\n", "create step.wav 1 near\n", "create step.wav 1 1 far\n",
          "create step.wav 1 1 1 \"loud\"\n", "create step.wav 0.5\n"}) {
        SCOPED_TRACE(text);
        // A new manager, report and file system for each text lets all of them use the name
        // bad.snd without meeting earlier results.
        tolm::test::memory_file_system files;
        tolm::diagnostics::stored_report report;
        tolm::content::content_manager manager(report, files);
        files.add("sound/step.wav", "");
        files.add("misc/snd/bad.snd", text);
        if (std::string(text) == "create step.wav 0.5\n") {
            // A real read as an integer keeps its integral part.
            EXPECT_EQ(manager.load<soundclass>("bad.snd").entries[1].flags, 0);
            continue;
        }
        EXPECT_THROW(manager.load<soundclass>("bad.snd"), tolm::text::invalid_numeric_conversion_exception);
        ASSERT_FALSE(report.get_errors().empty());
        // The manager adds its own entry last, after whatever was reported during the load.
        EXPECT_EQ(report.get_errors().back().reason, "file 'bad.snd' was not loaded");
    }
}

} // namespace
