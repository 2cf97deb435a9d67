/*
 * Checks which sound of a thing's sound class plays for creation, footsteps, landings, jumps,
 * kills and direct class sound events. Tests fire events on the level's bus and then ask played
 * what the thing has gained since the last call. This works because each subclass has a file of
 * its own, so a buffer identifies the subclass. Walkers already carry their create sound when a
 * test begins, so a test that compares later sounds first calls played once to use it up.
 */
#include "audio_files.hpp"
#include "game/world/components/class_sounds.hpp"
#include "game/world/events/animation_marker.hpp"
#include "game/world/events/class_sound.hpp"
#include "game/world/events/jumped.hpp"
#include "game/world/events/killed.hpp"
#include "game/world/events/landed.hpp"
#include "game/world/events/standing_material_changed.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/sounds/components/thing_sound.hpp"
#include "sound_world.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using tolm::flags::key_marker_type;
using tolm::flags::sound_subclass_type;
using tolm::flags::standing_material_type;
using tolm::game::testing::sound_world;
using tolm::utility::entity_id;
namespace events = tolm::game::world::events;
namespace components = tolm::game::world::components;
using tolm::game::world::sounds::components::thing_sound;

// Every subclass that the dispatcher plays, each with a sound file of its
// own name.
std::vector<std::string> const subclasses = {
    "create",      "activate",    "lwalkhard",  "rwalkhard",  "lrunhard",   "rrunhard",   "lwalkmetal",
    "rwalkmetal",  "lrunmetal",   "rrunmetal",  "lwalkwater", "rwalkwater", "lrunwater",  "rrunwater",
    "lwalkpuddle", "rwalkpuddle", "lrunpuddle", "rrunpuddle", "lwalkearth", "rwalkearth", "lrunearth",
    "rrunearth",   "jump",        "jumpmetal",  "jumpearth",  "jumpwater",  "landhard",   "landmetal",
    "landwater",   "landpuddle",  "landearth",  "corpsehit",  "death1",     "death2"};

// Walkers (things 0, 2 and 4) play the class above, the quiet thing 3 a
// class without a create sound, the crate (thing 1) none; thing 5 stands in
// for the player start and the player is thing 6.
class class_sound_test : public ::testing::Test {
protected:
    class_sound_test() {
        std::string walker;
        for (auto const& name : subclasses) {
            w.add_file("sound/" + name + ".wav", tolm::game::testing::wav_tone(0.05));
            // Each line pairs a subclass with its file, as in "jump jump.wav".
            walker += name + " " + name + ".wav\n";
        }
        w.add_file("misc/snd/walker.snd", walker);
        // This class has a single entry and no create sound, which separates "has no class" from
        // "has a class without that sound".
        w.add_file("misc/snd/quiet.snd", "activate hum.wav\n");
        tolm::game::testing::level_text level;
        level.templates = {"walker none type=debris soundclass=walker.snd",
                           "quiet none type=debris soundclass=quiet.snd", "crate none type=debris"};
        level.things = {"walker 1 1 1 0 0 0 0", "crate 1.2 1 1 0 0 0 0", "walker 1.4 1 1 0 0 0 0",
                        "quiet 1.6 1 1 0 0 0 0", "walker 1.8 1 1 0 0 0 0"};
        w.start(level);
        for (auto const& name : subclasses) {
            // Maps a buffer's address back to the subclass, so that played can name a sound from
            // the pointer its sf::Sound holds.
            names[&w.content->get_asset<tolm::content::assets::sound>(w.id(name + ".wav")).buffer] = name;
        }
    }

    // The class sounds that the thing played since the last call, newest
    // first, by subclass name.
    std::vector<std::string> played(entity_id thing) {
        std::vector<std::string> all;
        for (auto const& tie : w.model().ecs.find_component<thing_sound>(thing)) {
            all.push_back(names[w.sound(tie.value.sound)->audio.getBuffer()]);
        }
        // A thing asked about for the first time starts at 0, so its create sound counts as new.
        std::size_t& seen = ties_seen[thing];
        // The ties come newest first, so the new ones are at the front: with 3 ties and 1 seen,
        // the first 2 are kept. Fewer ties than before gives 0 instead of wrapping round. Ties are
        // counted, not identified, so a test that lets sounds end must reset ties_seen.
        std::size_t const fresh = all.size() > seen ? all.size() - seen : 0;
        seen = all.size();
        all.resize(fresh);
        return all;
    }

    template <typename E>
    void fire(E e) {
        // The handlers have run by the time this returns; tests call played straight after it,
        // without a step.
        w.model().ecs.bus.fire_event(e);
    }

    sound_world w;
    std::map<sf::SoundBuffer const*, std::string> names;
    std::map<entity_id, std::size_t> ties_seen;
};

TEST_F(class_sound_test, create_sounds_leave_every_placed_thing_its_number) {
    for (int i = 0; i < 5; ++i) {
        // The positions repeat the x values of the level's things (1, 1.2, 1.4 and so on). A sound
        // that took an id while things were being placed would shift the ones after it.
        EXPECT_FLOAT_EQ(w.thing(i).position[0], 1.0f + 0.2f * i) << i;
    }
    EXPECT_EQ(w.presenter().get_local_player_thing(), 6);
    for (entity_id const walker : {0, 2, 4}) {
        EXPECT_EQ(played(walker), std::vector<std::string>{"create"}) << walker;
    }
    // The create sounds came after every thing, and the zero step after
    // start has started them.
    for (entity_id const sound : {7, 8, 9}) {
        ASSERT_NE(w.sound(sound), nullptr) << sound;
        EXPECT_TRUE(w.sound(sound)->started);
    }
    EXPECT_EQ(played(3), std::vector<std::string>{});
    // Thing 3 has the class component and is silent just for want of a create entry, while the
    // crate has no component at all.
    EXPECT_EQ(w.model().ecs.find_component<components::class_sounds>(3).empty(), false);
    EXPECT_EQ(w.model().ecs.find_component<components::class_sounds>(1).empty(), true);
}

TEST_F(class_sound_test, a_thing_made_during_a_step_sounds_in_that_step) {
    entity_id const made = w.presenter().create_thing("walker", 0, {1, 1, 1}, {});
    // The capital letter still finds the template, so names are matched without regard to case.
    entity_id const next = w.presenter().create_thing("Walker", 0, {1, 1, 1}, {});
    // Consecutive ids show that no sound was made between the two things; the create sounds wait
    // for the step.
    EXPECT_EQ(next, made + 1);
    EXPECT_EQ(played(made), std::vector<std::string>{});
    w.step();
    EXPECT_EQ(played(made), std::vector<std::string>{"create"});
    EXPECT_EQ(played(next), std::vector<std::string>{"create"});
    auto const tie = w.model().ecs.find_component<thing_sound>(made);
    // The sound is made and started in the same step, not one step later.
    EXPECT_TRUE(w.sound(tie.begin()->value.sound)->started);
}

TEST_F(class_sound_test, footsteps_landings_and_jumps_sound_by_the_standing_material) {
    struct row {
        standing_material_type material;
        std::vector<std::string> sounds; // markers 1, 2, 8, 9, then landed, jumped
    };
    using m = standing_material_type;
    // A puddle has its own steps and landing but jumps with the water sound, and deep water shares
    // every sound with water. Material none and the values 7 and -1, which stand for no listed
    // material, must stay silent.
    std::vector<row> const rows = {
        {m::none, {}},
        {m::hard, {"lwalkhard", "rwalkhard", "lrunhard", "rrunhard", "landhard", "jump"}},
        {m::earth, {"lwalkearth", "rwalkearth", "lrunearth", "rrunearth", "landearth", "jumpearth"}},
        {m::metal, {"lwalkmetal", "rwalkmetal", "lrunmetal", "rrunmetal", "landmetal", "jumpmetal"}},
        {m::puddle, {"lwalkpuddle", "rwalkpuddle", "lrunpuddle", "rrunpuddle", "landpuddle", "jumpwater"}},
        {m::water, {"lwalkwater", "rwalkwater", "lrunwater", "rrunwater", "landwater", "jumpwater"}},
        {m::deep_water, {"lwalkwater", "rwalkwater", "lrunwater", "rrunwater", "landwater", "jumpwater"}},
        {static_cast<m>(7), {}},
        {static_cast<m>(-1), {}},
    };
    // Uses up the create sound, which would otherwise be heard in the first row.
    played(0);
    for (row const& r : rows) {
        // The same thing goes through all the rows, so each event has to replace the material left
        // by the row before.
        fire(events::standing_material_changed(0, r.material));
        std::vector<std::string> heard;
        // Collects after every single event. played gives the newest first, so one call at the end
        // would return the row's sounds in reverse.
        auto const listen = [&] {
            auto const p = played(0);
            heard.insert(heard.end(), p.begin(), p.end());
        };
        for (int const marker : {1, 2, 8, 9}) {
            fire(events::animation_marker(0, static_cast<key_marker_type>(marker)));
            listen();
        }
        fire(events::landed(0));
        listen();
        fire(events::jumped(0));
        listen();
        EXPECT_EQ(heard, r.sounds) << "material " << static_cast<int>(r.material);
        // No other marker sounds but the corpse hit, whatever the material.
        for (int const marker : {0, 3, 4, 5, 6, 7, 11, 12, 100, -1}) {
            fire(events::animation_marker(0, static_cast<key_marker_type>(marker)));
        }
        EXPECT_EQ(played(0), std::vector<std::string>{});
        fire(events::animation_marker(0, key_marker_type::corpse_hit));
        EXPECT_EQ(played(0), std::vector<std::string>{"corpsehit"});
        w.step();
    }
}

TEST_F(class_sound_test, a_class_sound_event_plays_the_subclass_of_things_that_have_a_class) {
    played(0);
    fire(events::class_sound(0, sound_subclass_type::activate));
    EXPECT_EQ(played(0), std::vector<std::string>{"activate"});
    // Counts the sounds of the whole world, as some of the next events name things that played
    // could say little about.
    std::size_t const sounds = w.sound_count();
    // None of these may make a sound: the crate has no class, -1 is no thing, the quiet class
    // lacks startmove, and 500 and -3 lie outside the subclasses.
    fire(events::class_sound(1, sound_subclass_type::activate));
    fire(events::class_sound(6, sound_subclass_type::activate));
    fire(events::class_sound(-1, sound_subclass_type::activate));
    fire(events::class_sound(3, sound_subclass_type::startmove));
    fire(events::class_sound(0, static_cast<sound_subclass_type>(500)));
    fire(events::class_sound(0, static_cast<sound_subclass_type>(-3)));
    EXPECT_EQ(w.sound_count(), sounds);
    // The quiet thing does play the one entry it has, so its silence above came from the missing
    // entry and not from the thing.
    fire(events::class_sound(3, sound_subclass_type::activate));
    EXPECT_EQ(w.sound_count(), sounds + 1);
}

TEST_F(class_sound_test, a_kill_plays_either_death_sound_about_half_the_time) {
    played(2);
    std::map<std::string, int> deaths;
    for (int i = 0; i < 200; ++i) {
        fire(events::killed(2, 6));
        for (auto const& name : played(2)) {
            ++deaths[name];
        }
        // True after kills 50, 100, 150 and 200.
        if (i % 50 == 49) {
            // The deaths are stopped, so that they do not pile up.
            for (auto& s : w.model().ecs.get_pool<tolm::game::world::sounds::components::sound>()) {
                // A tiny delay above zero has run out by the next step, which then ends the sound.
                s.value.stop_delay = 1e-7f;
            }
            w.step();
            // The ended sounds take their ties with them, so the old count is too high and would
            // hide the next deaths. The counts are cleared, and the call after it records what is
            // left without adding it to the totals.
            ties_seen.clear();
            played(2);
        }
    }
    // Must come before the lookups by name, because operator[] on a map inserts a missing key and
    // would make the size 2 by itself.
    EXPECT_EQ(deaths.size(), 2u);
    // 200 kills and 200 sounds: a kill plays one of the two, not both and not neither.
    EXPECT_EQ(deaths["death1"] + deaths["death2"], 200);
    // An even choice gives about 100 each with a standard deviation near 7, so 60 lies more than
    // five deviations away and chance will hardly ever fail the test.
    EXPECT_GT(deaths["death1"], 60);
    EXPECT_GT(deaths["death2"], 60);
}

} // namespace
