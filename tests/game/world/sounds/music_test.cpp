/*
 * Checks how a music object turns song numbers into tracks, steps through them and drives its
 * audio stream. play_song picks the first track, and each update then either leaves a playing
 * track alone or moves on towards the end track and from there to the loop track. Apart from the
 * index table, the cases begin with a scratch_directory, so the tracks on disk are just those
 * write_track puts there. Without files the sequence can be stepped at once; with files it runs in
 * real time.
 */
#include "audio_files.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "game/world/sounds/music.hpp"

#include <SFML/System/Sleep.hpp>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using tolm::game::testing::scratch_directory;
using tolm::game::testing::write_track;
using tolm::game::world::sounds::music;

// The index is the remainder of the number less two divided by seven, with the sign C++ gives it:
// 16 gives 14 % 7 = 0, and -4 gives -6 % 7 = -6. INT_MIN less two does not fit an int, so the
// subtraction must not be done in one.
TEST(music_track_index, keeps_the_sign_of_the_number_less_two) {
    struct row {
        int number;
        int index;
    };
    for (row const r : std::vector<row>{{2, 0},
                                        {8, 6},
                                        {9, 0},
                                        {16, 0},
                                        {1, -1},
                                        {0, -2},
                                        {-4, -6},
                                        {-5, 0},
                                        {INT_MAX, 6},
                                        {INT_MIN, -4}}) {
        EXPECT_EQ(music::track_index(r.number), r.index) << r.number;
    }
}

// Without track files on the disk no track plays, so each update moves the
// sequence on by one.
TEST(music_sequence, runs_from_start_to_end_then_loops_from_the_loop_track) {
    struct row {
        int start, end, loop;
        std::vector<int> tracks; // the track started by play_song, then by each update
    };
    scratch_directory scratch;
    // The last row starts at index 5, passes 6, wraps to 0, ends at 1 and goes back to the loop
    // index 6.
    for (row const& r : std::vector<row>{
             {2, 4, 3, {0, 1, 2, 1, 2, 1, 2}},
             {5, 5, 5, {3, 3, 3, 3}},
             {8, 2, 2, {6, 0, 0, 0}},
             {9, 9, 9, {0, 0, 0}},
             {7, 3, 8, {5, 6, 0, 1, 6, 0, 1}},
         }) {
        music m;
        m.play_song(r.start, r.end, r.loop);
        std::vector<int> tracks{m.current_track};
        while (tracks.size() < r.tracks.size()) {
            m.update(0.016);
            tracks.push_back(m.current_track);
        }
        EXPECT_EQ(tracks, r.tracks) << r.start << " " << r.end << " " << r.loop;
    }
}

TEST(music_sequence, reports_a_missing_track_once_and_never_opens_it_again) {
    scratch_directory scratch;
    tolm::diagnostics::stored_report report;
    music m;
    m.report = &report;
    m.play_song(2, 3, 2);
    // The two tracks come up about 25 times each here, yet each may be reported just once, and the
    // later play_song must not forget what was found missing.
    for (int i = 0; i < 50; ++i) {
        m.update(0.016);
    }
    m.play_song(2, 2, 2);
    m.update(0.016);

    std::vector<std::string> reasons;
    for (auto const& e : report.get_errors()) {
        EXPECT_EQ(e.stage, "music");
        reasons.push_back(e.reason);
    }
    EXPECT_EQ(reasons, (std::vector<std::string>{"file 'game/resource/music/1/1.ogg' not found",
                                                 "file 'game/resource/music/1/2.ogg' not found"}));
}

TEST(music_sequence, a_track_number_below_two_names_no_file) {
    scratch_directory scratch;
    // File 1 is the one index 0 plays, so it would sound if -1 were taken for the first track.
    write_track(1, 5.0);
    tolm::diagnostics::stored_report report;
    music m;
    m.report = &report;
    m.play_song(1, 1, 1);
    EXPECT_EQ(m.current_track, -1);
    EXPECT_NE(m.stream.getStatus(), sf::SoundSource::Playing);
    for (int i = 0; i < 10; ++i) {
        m.update(0.016);
    }
    EXPECT_EQ(m.current_track, -1);
    EXPECT_EQ(report.get_error_count(), 1u);
}

// A track plays to its end before the next one starts.
TEST(music_playback, moves_on_when_the_track_has_ended) {
    scratch_directory scratch;
    write_track(1, 0.05);
    write_track(2, 5.0);
    tolm::diagnostics::stored_report report;
    music m;
    m.report = &report;
    m.play_song(2, 3, 3);
    EXPECT_EQ(m.current_track, 0);
    EXPECT_EQ(m.stream.getStatus(), sf::SoundSource::Playing);
    EXPECT_TRUE(m.stream.isRelativeToListener());
    EXPECT_FALSE(m.stream.getLoop());

    // The track plays in real time, whatever time update is given, so the loop sleeps; the limit
    // of about 3 s keeps a stream that does not stop from hanging the test.
    for (int waited = 0; m.stream.getStatus() == sf::SoundSource::Playing && waited < 3000; waited += 5) {
        m.update(0.016);
        EXPECT_EQ(m.current_track, 0);
        sf::sleep(sf::milliseconds(5));
    }
    m.update(0.016);
    EXPECT_EQ(m.current_track, 1);
    EXPECT_EQ(m.stream.getStatus(), sf::SoundSource::Playing);
    m.update(0.016);
    EXPECT_EQ(m.current_track, 1);
    EXPECT_EQ(report.get_error_count(), 0u);
}

TEST(music_playback, play_song_sets_the_volume_back_to_full) {
    scratch_directory scratch;
    music m;
    m.set_volume(0.5f);
    EXPECT_FLOAT_EQ(m.stream.getVolume(), 50.0f);
    m.update(0.016);
    EXPECT_FALSE(m.playing);
    EXPECT_EQ(m.current_track, 0);

    m.play_song(2, 2, 2);
    EXPECT_FLOAT_EQ(m.stream.getVolume(), 100.0f);
    m.set_volume(0.25f);
    EXPECT_FLOAT_EQ(m.stream.getVolume(), 25.0f);
    for (float const bad :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        m.set_volume(bad);
        EXPECT_FLOAT_EQ(m.stream.getVolume(), 0.0f) << bad;
    }
}

} // namespace
