/*
 * Checks the ambient sound, the listener and the music that the sound presenter controls.
 * update_in puts the camera in a sector and runs one update at a clock kept by the fixture; the
 * tests then read the resulting SFML objects, most of them from the level's sound model. Sound
 * playback runs in real time, apart from that clock.
 */
#include "audio_files.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/sounds/sound_model.hpp"
#include "sound_world.hpp"

#include <SFML/Audio/Listener.hpp>
#include <SFML/System/Sleep.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tolm::game::testing::sound_world;

// Four rooms: 0 and 1 hum at different volumes, 2 drones, 3 is silent. The
// sound presenter's update runs alone, with the camera's current view set
// by hand.
class ambient_test : public ::testing::Test {
protected:
    ambient_test() {
        tolm::game::testing::level_text level;
        level.rooms = 4;
        // Three lines for four rooms leave sector 3 without a sound. Volumes here run from 0 to 1
        // and SFML's from 0 to 100, so 0.5 is expected as 50.
        level.sector_lines = {"SOUND hum.wav 0.5", "SOUND hum.wav 0.8", "SOUND drone.wav 1"};
        w.start(level);
    }

    sf::Sound& ambient() { return w.model().sound_model.ambient; }
    // An sf::Sound keeps a pointer to its buffer, so comparing addresses tells which file it
    // plays.
    sf::SoundBuffer const* buffer(std::string const& name) {
        return &w.content->get_asset<tolm::content::assets::sound>(w.id(name)).buffer;
    }

    void update_in(int sector) {
        w.model().camera_model.current.sector = sector;
        w.sounds().update(tolm::utility::time(clock + 16, clock));
        // The next update begins where this one ended, so time never jumps or runs backwards
        // between calls.
        clock += 16;
    }

    sound_world w;
    std::uint32_t clock = 5000;
};

TEST_F(ambient_test, the_camera_sector_s_sound_loops_at_the_listener) {
    update_in(0);
    EXPECT_EQ(ambient().getStatus(), sf::SoundSource::Playing);
    EXPECT_EQ(ambient().getBuffer(), buffer("hum.wav"));
    EXPECT_FLOAT_EQ(ambient().getVolume(), 50);
    EXPECT_TRUE(ambient().getLoop());
    EXPECT_TRUE(ambient().isRelativeToListener());
    // In SFML an attenuation of 0 keeps the volume the same at any distance; with the relative
    // position at zero, the sound stays with the listener.
    EXPECT_FLOAT_EQ(ambient().getAttenuation(), 0);
    EXPECT_EQ(ambient().getPosition(), sf::Vector3f(0, 0, 0));
}

TEST_F(ambient_test, the_same_sound_plays_on_across_sectors_and_only_its_volume_follows) {
    update_in(0);
    // The offset has to leave zero first. If it were still zero, the comparison after the sector
    // change would hold even for a sound that had been restarted.
    sf::sleep(sf::milliseconds(60));
    sf::Time const before = ambient().getPlayingOffset();
    ASSERT_GT(before, sf::Time::Zero);
    update_in(1);
    EXPECT_EQ(ambient().getStatus(), sf::SoundSource::Playing);
    EXPECT_GE(ambient().getPlayingOffset(), before);
    EXPECT_FLOAT_EQ(ambient().getVolume(), 80);

    update_in(2);
    EXPECT_EQ(ambient().getBuffer(), buffer("drone.wav"));
    EXPECT_EQ(ambient().getStatus(), sf::SoundSource::Playing);
    EXPECT_FLOAT_EQ(ambient().getVolume(), 100);
}

TEST_F(ambient_test, a_sector_without_a_sound_or_no_sector_at_all_is_silent) {
    // Sector 3 has no sound, -1 is no sector, 4 is the first number past the end and 100000 lies
    // far beyond it. Going back to sector 0 each time makes sure that the stop comes from this
    // case and not the one before.
    for (int const silent : {3, -1, 4, 100000}) {
        update_in(0);
        EXPECT_EQ(ambient().getStatus(), sf::SoundSource::Playing) << silent;
        update_in(silent);
        EXPECT_EQ(ambient().getStatus(), sf::SoundSource::Stopped) << silent;
    }
}

TEST_F(ambient_test, a_stopped_ambient_sound_is_started_again) {
    update_in(0);
    // Sector and buffer are the same at the next update, so the restart has to come from looking
    // at the status, not from noticing a change.
    ambient().stop();
    update_in(0);
    EXPECT_EQ(ambient().getStatus(), sf::SoundSource::Playing);
}

TEST_F(ambient_test, the_listener_stands_at_the_camera_in_the_audio_axes) {
    auto& view = w.model().camera_model.current;
    view.position = {1, 2, 3};
    view.look = {0, 1, 0};
    update_in(0);
    // World (x, y, z) becomes audio (x, z, -y): (1, 2, 3) gives (1, 3, -2), and a look along +y
    // gives -z.
    EXPECT_EQ(sf::Listener::getPosition(), sf::Vector3f(1, 3, -2));
    EXPECT_EQ(sf::Listener::getDirection(), sf::Vector3f(0, 0, -1));
    // A look of zero length gives no direction: the last one stays.
    view.look = {0, 0, 0};
    view.position = {-4, 0, 0.5f};
    update_in(0);
    EXPECT_EQ(sf::Listener::getPosition(), sf::Vector3f(-4, 0.5f, 0));
    EXPECT_EQ(sf::Listener::getDirection(), sf::Vector3f(0, 0, -1));
}

// The presenter moves the music on at each update and attaches the level's
// report to it.
TEST_F(ambient_test, the_music_follows_the_presenter_and_reports_to_the_level) {
    // Moves the test into an empty directory, where no music file can be found. With nothing
    // playing, the update goes on from track 1 to 2, and each failed opening leaves a report.
    tolm::game::testing::scratch_directory scratch;
    auto& music = w.model().sound_model.music;
    w.sounds().play_song(3, 4, 3);
    EXPECT_EQ(music.current_track, 1);
    update_in(0);
    EXPECT_EQ(music.current_track, 2);
    w.sounds().set_music_vol(0.5f);
    EXPECT_FLOAT_EQ(music.stream.getVolume(), 50);
    std::vector<std::string> reasons;
    for (auto const& e : w.report.get_errors()) {
        reasons.push_back(e.reason);
    }
    EXPECT_EQ(reasons, (std::vector<std::string>{"file 'game/resource/music/1/2.ogg' not found",
                                                 "file 'game/resource/music/1/3.ogg' not found"}));
}

} // namespace
