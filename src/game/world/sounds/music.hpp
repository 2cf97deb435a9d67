#pragma once

#include "base/diagnostics/report.hpp"

#include <SFML/Audio/Music.hpp>

#include <array>

namespace tolm::game::world::sounds {

// The level's music: a sequence of tracks that a script chooses, streamed
// one after the other from the Ogg files "1.ogg" to "7.ogg" of the folder
// "game/resource/music/1" under the working directory. Silent until the
// first play_song.
//
// A track is an index from 0 to 6 naming file index + 1; a script's track
// number n gives (n - 2) mod 7 with the sign of n - 2, so a number below 2
// can give a negative index, which names no file.
class music {
public:
    static constexpr int track_count = 7;

    // The track index of a script's track number. Computed in 64 bits, so
    // no number overflows.
    static int track_index(int number);

    // The stream's volume, on the scale 0 to 1; play_song sets it back to 1.
    void set_volume(float volume);
    // Starts the sequence from start through end, then from loop through end
    // over and over (script track numbers).
    void play_song(int start, int end, int loop);
    // Starts the next track of the sequence once the current one has ended.
    void update(double elapsed);
    // Opens and plays one track. A track that does not open is reported once
    // (when a report is attached) and never opened again: the sequence then
    // moves past it at each update without going to the disk.
    void internal_play_song(int index);

    sf::Music stream;
    bool playing = false;
    int start_track = 0;
    int end_track = 0;
    int loop_track = 0;
    int current_track = 0;
    // Where tracks that do not open are reported; none until the sound
    // presenter starts.
    diagnostics::report* report = nullptr;

private:
    // By index + track_count - 1: the indexes -6 to 6 that play_song can give.
    std::array<bool, 2 * track_count - 1> missing{};
};

} // namespace tolm::game::world::sounds
