/*
 * Exercises the sound presenter in a small running level: how sounds are placed, faded, eased,
 * stopped and tied to things. A play call makes an entity that holds the sound and returns its id,
 * or -1 when it plays nothing. The audio itself moves on in w.pass, which starts new sounds, works
 * out volumes for the given camera position, lets 0.016 s of delays and fades go by and erases
 * sounds that have stopped. Ties are components on a thing that name a sound's entity, and they go
 * when that sound is erased.
 */
#include "game/content/assets/level.hpp"
#include "game/content/loaders/level_loader.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/sounds/components/foley.hpp"
#include "game/world/sounds/components/stop_when_destroyed.hpp"
#include "game/world/sounds/components/thing_sound.hpp"
#include "game/world/sounds/components/voice.hpp"
#include "sound_world.hpp"

#include <SFML/Audio/Listener.hpp>
#include <SFML/System/Sleep.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using tolm::game::testing::sound_world;
using tolm::game::world::sounds::sound_presenter;
using tolm::utility::entity_id;
using flags = sound_presenter::sound_flags;
using vec3 = tolm::math::vector<3, float>;
namespace components = tolm::game::world::sounds::components;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Takes raw bits as a sound class file writes them: in the cases below 0x1 loops, 0x8 ends the
// sound with its thing, 0x80 makes it follow the thing, 0x800 refuses a duplicate and 0x10000
// makes it the thing's voice.
flags bits(int b) {
    return flags(static_cast<flags::bits_type>(b));
}

// A crate (thing 0) whose sound class loops "long.wav" while it moves and
// plays "drone.wav", ending with the crate, when it starts to move; the
// player is thing 2.
class sound_presenter_test : public ::testing::Test {
protected:
    // crate.snd has to be added before start, which loads the level whose template names it.
    sound_presenter_test() {
        w.add_file("misc/snd/crate.snd", "moving long.wav 0x1\nstartmove drone.wav 0x8\n");
        tolm::game::testing::level_text level;
        level.templates = {"crate none type=debris soundclass=crate.snd"};
        level.things = {"crate 1 1 1 0 0 0 0"};
        w.start(level);
        long_sound = w.id("long.wav");
    }

    // The number of components of type T on the entity.
    template <typename T>
    std::size_t ties(entity_id thing) {
        // An entity can carry several components of one type, such as two voices until the next
        // pass, so they are counted; an id without any, -1 included, gives 0.
        auto r = w.model().ecs.find_component<T>(thing);
        return static_cast<std::size_t>(std::distance(r.begin(), r.end()));
    }

    sound_world w;
    int long_sound = -1;
    entity_id const crate = 0;
    entity_id const player = 2;
};

// The radii are sorted before the defaults go in: {1, -1} becomes {-1, 1}, then the negative
// minimum becomes 0.47619048 and 1 stays as the maximum. Filling in first would have left 1 as the
// minimum. A NaN minimum is treated like a negative one, and 0x2000 brings a maximum of 10 down to
// the default one.
TEST_F(sound_presenter_test, radii_are_sorted_and_a_negative_one_takes_its_default) {
    struct row {
        float min, max;
        int flags;
        float min_radius, max_radius;
    };
    for (row const r : std::vector<row>{{10, 2, 0, 2, 10},
                                        {2, 10, 0, 2, 10},
                                        {-1, 3, 0, 0.47619048f, 3},
                                        {1, -1, 0, 0.47619048f, 1},
                                        {-2, -1, 0, 0.47619048f, 2.3809524f},
                                        {2, 10, 0x2000, 2, 2.3809524f},
                                        {nan, 3, 0, 0.47619048f, 3},
                                        {0, 0, 0, 0, 0}}) {
        entity_id const e = w.sounds().play_sound_pos(long_sound, {}, 1, r.min, r.max, bits(r.flags));
        ASSERT_NE(e, -1);
        EXPECT_FLOAT_EQ(w.sound(e)->min_radius, r.min_radius) << r.min << " " << r.max;
        EXPECT_FLOAT_EQ(w.sound(e)->max_radius, r.max_radius) << r.min << " " << r.max;
        EXPECT_FLOAT_EQ(w.sound(e)->audio.getMinDistance(), r.min_radius);
    }
}

// The audio library takes y as up, so (x, y, z) goes to it as (x, z, -y) and (1, 2, 3) becomes (1,
// 3, -2). Its own attenuation is 0 because the presenter works out the fading itself; with both,
// the distance would count twice.
TEST_F(sound_presenter_test, a_positional_sound_is_placed_in_the_audio_axes_and_starts_at_the_next_pass) {
    entity_id const e = w.sounds().play_sound_pos(long_sound, {1, 2, 3}, 0.5f, 1, 4, bits(0x1));
    ASSERT_NE(e, -1);
    auto& s = *w.sound(e);
    EXPECT_TRUE(s.positional);
    EXPECT_FALSE(s.started);
    EXPECT_EQ(s.position, vec3(1, 2, 3));
    // Compared by address: an sf::Sound only points at its buffer, so the loaded asset has to
    // outlive the sound.
    EXPECT_EQ(s.audio.getBuffer(), &w.content->get_asset<tolm::content::assets::sound>(long_sound).buffer);
    EXPECT_EQ(s.audio.getPosition(), sf::Vector3f(1, 3, -2));
    EXPECT_FALSE(s.audio.isRelativeToListener());
    EXPECT_TRUE(s.audio.getLoop());
    EXPECT_FLOAT_EQ(s.audio.getVolume(), 50);
    EXPECT_FLOAT_EQ(s.audio.getPitch(), 1);
    EXPECT_FLOAT_EQ(s.audio.getAttenuation(), 0);
    EXPECT_EQ(s.audio.getStatus(), sf::SoundSource::Stopped);

    w.pass({1, 2, 3});
    EXPECT_TRUE(s.started);
    EXPECT_EQ(s.audio.getStatus(), sf::SoundSource::Playing);
}

// The pan is the x position relative to the listener, so moving the camera 100 units away leaves
// the volume at 25. The sound does not loop because 0x1 is not among the flags; the ones given
// here change nothing.
TEST_F(sound_presenter_test, a_local_sound_is_panned_at_the_listener_whatever_its_flags) {
    entity_id const e = w.sounds().play_sound_local(long_sound, 0.25f, -0.5f, bits(0x2000 | 0x80 | 0x8));
    ASSERT_NE(e, -1);
    auto& s = *w.sound(e);
    EXPECT_FALSE(s.positional);
    EXPECT_EQ(s.audio.getPosition(), sf::Vector3f(-0.5f, 0, 0));
    EXPECT_TRUE(s.audio.isRelativeToListener());
    EXPECT_FALSE(s.audio.getLoop());
    EXPECT_FLOAT_EQ(s.audio.getMinDistance(), 1);
    EXPECT_FLOAT_EQ(s.audio.getVolume(), 25);
    w.pass({100, 0, 0});
    EXPECT_FLOAT_EQ(s.audio.getVolume(), 25);
}

TEST_F(sound_presenter_test, ids_that_name_no_sound_or_thing_play_nothing) {
    // The level file itself is an asset of the level's content manager.
    int const level_asset = w.content->load_id<tolm::content::assets::level>("test.jkl", w.state.compiler);
    std::size_t const entities = w.entity_count();
    auto& s = w.sounds();
    for (int const bad : {-1, -100, 9999, level_asset}) {
        EXPECT_EQ(s.play_sound_local(bad, 1, 0, {}), -1) << bad;
        EXPECT_EQ(s.play_sound_pos(bad, {}, 1, 1, 2, {}), -1) << bad;
        EXPECT_EQ(s.play_sound_thing(bad, player, 1, 1, 2, {}), -1) << bad;
    }
    entity_id const a_sound = s.play_sound_local(long_sound, 1, 0, {});
    // a_sound is a live entity but no thing, so being in use is not enough for an id to be
    // accepted.
    for (entity_id const bad : std::vector<entity_id>{-1, 9999, a_sound}) {
        EXPECT_EQ(s.play_sound_thing(long_sound, bad, 1, 1, 2, bits(0x80 | 0x8 | 0x10000)), -1) << bad;
        EXPECT_EQ(s.play_sound_class(bad, tolm::flags::sound_subclass_type::create), -1) << bad;
        s.play_foley_loop_class(bad, tolm::flags::sound_subclass_type::moving);
        s.stop_foley_loop(bad);
    }
    // The player has no sound class.
    EXPECT_EQ(s.play_sound_class(player, tolm::flags::sound_subclass_type::create), -1);
    // The one more is a_sound. A refused call must give up before it makes an entity, since with
    // -1 returned the caller could not stop what was left.
    EXPECT_EQ(w.entity_count(), entities + 1);
    EXPECT_EQ(ties<components::foley>(-1) + ties<components::thing_sound>(-1), 0u);
}

TEST_F(sound_presenter_test, values_that_are_not_numbers_never_reach_the_audio_library) {
    float const inf = std::numeric_limits<float>::infinity();
    entity_id const e = w.sounds().play_sound_pos(long_sound, {nan, inf, 1}, nan, 1, 4, {});
    auto& s = *w.sound(e);
    // Each bad component is taken as 0 by itself, so the good z of 1 still arrives, as the y of
    // the audio axes.
    EXPECT_EQ(s.audio.getPosition(), sf::Vector3f(0, 1, -0.0f));
    EXPECT_FLOAT_EQ(s.audio.getVolume(), 0);
    w.sounds().change_sound_vol(e, inf, 0);
    w.sounds().change_sound_pitch(e, nan, 0);
    w.pass({nan, 0, 0});
    EXPECT_FLOAT_EQ(s.audio.getVolume(), 0);
    EXPECT_FLOAT_EQ(s.audio.getPitch(), 1);
    w.sounds().change_sound_vol(e, 0.5f, 0);
    w.sounds().change_sound_pitch(e, -2, 0);
    // The camera is 1 away from (0, 0, 1), which is the minimum radius, so the new volume of 0.5
    // is heard in full as 50: the bad values before it have left nothing behind. The negative
    // pitch ends up as 0.
    w.pass({0, 1, 1});
    EXPECT_FLOAT_EQ(s.audio.getVolume(), 50);
    EXPECT_FLOAT_EQ(s.audio.getPitch(), 0);
}

// Full volume within the minimum radius, silence from the maximum on,
// linear between; no attenuation when the radii do not make a range.
TEST_F(sound_presenter_test, a_positional_sound_fades_with_the_distance_from_the_camera) {
    struct row {
        float min, max, distance, volume;
    };
    // Between the radii the volume is (max - distance) / (max - min): at 6 of {2, 10} that is 4 /
    // 8, so 50. Equal radii would divide by zero, which is why {5, 5} plays in full even at 1000.
    for (row const r : std::vector<row>{{2, 10, 0, 100},
                                        {2, 10, 2, 100},
                                        {2, 10, 6, 50},
                                        {2, 10, 8, 25},
                                        {2, 10, 10, 0},
                                        {2, 10, 30, 0},
                                        {5, 5, 0, 100},
                                        {5, 5, 1000, 100},
                                        {0, 4, 2, 50}}) {
        entity_id const e = w.sounds().play_sound_pos(long_sound, {1, 1, 1}, 1, r.min, r.max, {});
        w.pass({1, 1, 1 + r.distance});
        EXPECT_NEAR(w.sound(e)->audio.getVolume(), r.volume, 1e-3f)
            << r.min << " " << r.max << " at " << r.distance;
        w.sounds().stop_sound(e, 0);
        w.pass();
    }
}

TEST_F(sound_presenter_test, a_stop_takes_effect_once_the_delay_has_run_out) {
    struct row {
        float delay;
        int passes; // passes after the first one that the sound lives on
    };
    // A pass takes 0.016 s off the delay: 0.02 leaves 0.004 after the first, so the second ends
    // the sound, and 1 s is 62.5 passes, so 62 leave it playing and the 63rd erases it. Negative
    // and NaN delays count as 0.
    for (row const r : std::vector<row>{{0, 0}, {-1, 0}, {nan, 0}, {0.016f, 0}, {0.02f, 1}, {1, 62}}) {
        entity_id const e = w.sounds().play_sound_local(long_sound, 1, 0, bits(0x1));
        w.pass();
        w.sounds().stop_sound(e, r.delay);
        for (int i = 0; i < r.passes; ++i) {
            w.pass();
            ASSERT_NE(w.sound(e), nullptr) << r.delay << " after " << i + 1;
            EXPECT_EQ(w.sound(e)->audio.getStatus(), sf::SoundSource::Playing);
        }
        w.pass();
        EXPECT_EQ(w.sound(e), nullptr) << r.delay;
        // The old id names nothing now.
        w.sounds().stop_sound(e, 0);
        w.sounds().change_sound_vol(e, 0, 1);
    }
    EXPECT_EQ(w.sound_count(), 0u);
}

// A stop asked for before the first pass ends the sound at that pass: it
// neither plays after all nor loops on for ever.
TEST_F(sound_presenter_test, a_sound_stopped_before_it_started_never_plays) {
    entity_id const looping = w.sounds().play_sound_local(long_sound, 1, 0, bits(0x1));
    entity_id const once = w.sounds().play_sound_pos(long_sound, {}, 1, 1, 2, {});
    w.sounds().stop_sound(looping, 0);
    w.sounds().stop_sound(once, 0);
    w.pass();
    EXPECT_EQ(w.sound(looping), nullptr);
    EXPECT_EQ(w.sound(once), nullptr);
    EXPECT_EQ(w.sound_count(), 0u);
}

TEST_F(sound_presenter_test, volume_and_pitch_ease_from_where_they_stand) {
    entity_id const e = w.sounds().play_sound_local(long_sound, 1, 0, bits(0x1));
    auto& s = *w.sound(e);
    w.pass();
    w.sounds().change_sound_vol(e, 0, 2);
    w.sounds().change_sound_pitch(e, 2, 1);
    for (int i = 0; i < 25; ++i) {
        w.pass();
    }
    // 0.4 s of 2 and of 1.
    EXPECT_NEAR(s.audio.getVolume(), 80, 1e-3f);
    EXPECT_NEAR(s.audio.getPitch(), 1.4f, 1e-5f);
    // The new fade starts from the 0.8 reached, not from the old target, and takes 0.4 s, which
    // the next 25 passes just fill; the pitch goes on with its own fade meanwhile, to 1.8.
    w.sounds().change_sound_vol(e, 1, 0.4f);
    for (int i = 0; i < 25; ++i) {
        w.pass();
    }
    EXPECT_NEAR(s.audio.getVolume(), 100, 1e-3f);
    EXPECT_NEAR(s.audio.getPitch(), 1.8f, 1e-5f);
    // With no duration the value is set in the call itself, but the audio hears of it at the next
    // pass.
    w.sounds().change_sound_vol(e, 0.3f, 0);
    EXPECT_FLOAT_EQ(s.volume.value, 0.3f);
    w.pass();
    EXPECT_FLOAT_EQ(s.audio.getVolume(), 30);
}

TEST_F(sound_presenter_test, a_sound_at_a_thing_follows_it_when_asked_to) {
    auto& t = w.thing(player);
    entity_id const follows = w.sounds().play_sound_thing(long_sound, player, 1, 1, 2, bits(0x80 | 0x1));
    entity_id const stays = w.sounds().play_sound_thing(long_sound, player, 1, 1, 2, bits(0x1));
    EXPECT_EQ(w.sound(follows)->position, t.position);
    EXPECT_EQ(ties<components::thing_sound>(player), 1u);
    t.position = {4, 5, 6};
    w.pass();
    EXPECT_EQ(w.sound(follows)->position, vec3(4, 5, 6));
    EXPECT_EQ(w.sound(follows)->audio.getPosition(), sf::Vector3f(4, 6, -5));
    EXPECT_EQ(w.sound(stays)->position, vec3(1, 1, 1));
}

TEST_F(sound_presenter_test, flag_0x800_plays_nothing_while_the_thing_carries_the_same_sound) {
    int const hum = w.id("hum.wav");
    EXPECT_NE(w.sounds().play_sound_thing(long_sound, player, 1, 1, 2, bits(0x80)), -1);
    // The search goes through the thing's thing_sound ties and compares the sound asset, which is
    // why hum.wav may still play.
    EXPECT_EQ(w.sounds().play_sound_thing(long_sound, player, 1, 1, 2, bits(0x800)), -1);
    EXPECT_NE(w.sounds().play_sound_thing(hum, player, 1, 1, 2, bits(0x800)), -1);
    // Without 0x80 the first one does not follow, so it is not found.
    EXPECT_NE(w.sounds().play_sound_thing(hum, player, 1, 1, 2, bits(0x800)), -1);
}

TEST_F(sound_presenter_test, a_new_voice_stops_the_thing_s_earlier_one) {
    entity_id const first = w.sounds().play_sound_thing(long_sound, player, 1, 1, 2, bits(0x10000));
    w.pass();
    entity_id const second = w.sounds().play_sound_thing(long_sound, player, 1, 1, 2, bits(0x10000));
    // The new voice only asks the old one to stop, so both ties stand until the pass erases the
    // old sound along with its own.
    EXPECT_EQ(ties<components::voice>(player), 2u);
    w.pass();
    EXPECT_EQ(w.sound(first), nullptr);
    ASSERT_NE(w.sound(second), nullptr);
    EXPECT_EQ(w.sound(second)->audio.getStatus(), sf::SoundSource::Playing);
    ASSERT_EQ(ties<components::voice>(player), 1u);
    EXPECT_EQ(w.model().ecs.find_component<components::voice>(player).begin()->value.sound, second);
}

// Destroying the thing stops the sounds played with 0x8 and its foley loop
// at the next pass; a sound that only followed it stays where the thing was.
TEST_F(sound_presenter_test, a_destroyed_thing_takes_its_own_sounds_with_it) {
    using subclass = tolm::flags::sound_subclass_type;
    auto& s = w.sounds();
    s.play_foley_loop_class(crate, subclass::moving);
    entity_id const start = s.play_sound_class(crate, subclass::startmove);
    entity_id const follower = s.play_sound_thing(long_sound, crate, 1, 1, 2, bits(0x80));
    entity_id const elsewhere = s.play_sound_thing(long_sound, player, 1, 1, 2, bits(0x8 | 0x80));
    ASSERT_NE(start, -1);
    EXPECT_EQ(ties<components::foley>(crate), 1u);
    EXPECT_EQ(ties<components::stop_when_destroyed>(crate), 1u);
    // Foley loop, class sound and follower. The first two have no 0x80 in crate.snd, so playing
    // from a sound class makes a sound follow its thing anyway.
    EXPECT_EQ(ties<components::thing_sound>(crate), 3u);
    w.pass();
    std::size_t const playing = w.sound_count();
    EXPECT_EQ(playing, 4u);

    // Moved with no pass before the destruction, so the follower can be at 1.5 only if it still
    // gets the last position as the thing goes.
    w.thing(crate).position = {1.5f, 1.5f, 1.5f};
    w.presenter().destroy_thing(crate);
    w.step();
    EXPECT_EQ(w.model().find_thing(crate), nullptr);
    w.pass();
    // The follower and the player's sound are left: 0x8 ties a sound to the end of its own thing
    // and no other.
    EXPECT_EQ(w.sound_count(), 2u);
    EXPECT_EQ(w.sound(start), nullptr);
    ASSERT_NE(w.sound(follower), nullptr);
    EXPECT_EQ(w.sound(follower)->audio.getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(w.sound(follower)->position, vec3(1.5f, 1.5f, 1.5f));
    EXPECT_NE(w.sound(elsewhere), nullptr);
}

TEST_F(sound_presenter_test, a_foley_loop_replaces_the_last_one_and_a_missing_entry_only_stops_it) {
    using subclass = tolm::flags::sound_subclass_type;
    auto& s = w.sounds();
    s.play_foley_loop_class(crate, subclass::moving);
    entity_id const first = w.model().ecs.find_component<components::foley>(crate).begin()->value.sound;
    EXPECT_TRUE(w.sound(first)->audio.getLoop());
    w.pass();
    // The same subclass again still makes a new sound; the running loop is not kept.
    s.play_foley_loop_class(crate, subclass::moving);
    w.pass();
    EXPECT_EQ(w.sound(first), nullptr);
    ASSERT_EQ(ties<components::foley>(crate), 1u);
    entity_id const second = w.model().ecs.find_component<components::foley>(crate).begin()->value.sound;
    EXPECT_EQ(w.sound(second)->audio.getStatus(), sf::SoundSource::Playing);

    // No "stopmove" entry: the loop stops and no tie to -1 is left.
    s.play_foley_loop_class(crate, subclass::stopmove);
    w.pass();
    EXPECT_EQ(w.sound(second), nullptr);
    EXPECT_EQ(ties<components::foley>(crate), 0u);
    EXPECT_EQ(ties<components::foley>(-1), 0u);
    s.stop_foley_loop(crate);
    EXPECT_EQ(w.sound_count(), 0u);
}

TEST_F(sound_presenter_test, a_finished_sound_is_erased_with_its_ties) {
    int const short_sound = w.id("short.wav");
    // The three flags give three ties to one sound, and each has to go with it, or it would name
    // whatever entity gets the id next.
    entity_id const e = w.sounds().play_sound_thing(short_sound, player, 1, 1, 2, bits(0x80 | 0x8 | 0x10000));
    w.pass();
    ASSERT_NE(w.sound(e), nullptr);
    // Playback runs on the audio library's own time, so passes alone would not bring the end
    // nearer; the limit is about 2 s.
    for (int waited = 0; w.sound(e) != nullptr && waited < 2000; waited += 5) {
        sf::sleep(sf::milliseconds(5));
        w.pass();
    }
    EXPECT_EQ(w.sound(e), nullptr);
    EXPECT_EQ(ties<components::thing_sound>(player) + ties<components::stop_when_destroyed>(player) +
                  ties<components::voice>(player),
              0u);
    // The id goes to the next entity made.
    EXPECT_EQ(w.sounds().play_sound_local(long_sound, 1, 0, {}), e);
}

// 1,000 short sounds, started and finished in batches: nothing of them
// stays behind.
TEST_F(sound_presenter_test, a_thousand_finished_sounds_leave_nothing_behind) {
    int const short_sound = w.id("short.wav");
    std::size_t const entities = w.entity_count();
    std::size_t const assets = w.content->get_asset_count();
    auto& s = w.sounds();
    for (int batch = 0; batch < 10; ++batch) {
        // A batch has to stay within max_sounds, as a play beyond it returns -1; the odd ones
        // carry ties, so sounds with and without them are cleared up.
        for (int i = 0; i < 100; ++i) {
            entity_id const e = i % 2 == 0
                                    ? s.play_sound_local(short_sound, 1, 0, {})
                                    : s.play_sound_thing(short_sound, player, 1, 1, 2, bits(0x80 | 0x8));
            ASSERT_NE(e, -1);
        }
        for (int waited = 0; w.sound_count() > 0 && waited < 3000; waited += 5) {
            w.pass();
            sf::sleep(sf::milliseconds(5));
        }
        ASSERT_EQ(w.sound_count(), 0u) << "batch " << batch;
    }
    EXPECT_EQ(w.entity_count(), entities);
    EXPECT_EQ(w.content->get_asset_count(), assets);
    auto& ecs = w.model().ecs;
    // Whole pools are counted, so a tie left on any entity shows, not just one on the player.
    EXPECT_EQ(ecs.get_pool<components::thing_sound>().size() +
                  ecs.get_pool<components::stop_when_destroyed>().size(),
              0u);
}

TEST_F(sound_presenter_test, no_more_sounds_play_at_once_than_the_audio_library_has_voices) {
    auto& s = w.sounds();
    // No pass runs here, so sounds that have not started count against the limit as well: an
    // sf::Sound takes its voice from the audio library when it is made, not when it plays.
    for (std::size_t i = 0; i < sound_presenter::max_sounds; ++i) {
        ASSERT_NE(s.play_sound_local(long_sound, 1, 0, {}), -1) << i;
    }
    std::size_t const entities = w.entity_count();
    EXPECT_EQ(s.play_sound_local(long_sound, 1, 0, {}), -1);
    EXPECT_EQ(s.play_sound_pos(long_sound, {}, 1, 1, 2, {}), -1);
    EXPECT_EQ(s.play_sound_thing(long_sound, player, 1, 1, 2, bits(0x80)), -1);
    EXPECT_EQ(w.entity_count(), entities);
    EXPECT_EQ(ties<components::thing_sound>(player), 0u);
}

} // namespace
