#include "game/world/sounds/music.hpp"

#include "base/diagnostics/helper.hpp"

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/format.hpp>
#include <cmath>

namespace tolm::game::world::sounds {

namespace {

char const* const folder = "game/resource/music/1";
char const* const stage = "music";

} // namespace

int music::track_index(int number) {
    return static_cast<int>((static_cast<long long>(number) - 2) % track_count);
}

void music::set_volume(float volume) {
    // A volume that is not a number gives silence.
    stream.setVolume(volume > 0.0f && std::isfinite(volume) ? volume * 100.0f : 0.0f);
}

void music::play_song(int start, int end, int loop) {
    playing = true;
    start_track = track_index(start);
    end_track = track_index(end);
    loop_track = track_index(loop);
    stream.setVolume(100.0f);
    internal_play_song(start_track);
}

void music::update(double) {
    if (!playing || stream.getStatus() == sf::SoundSource::Playing) {
        return;
    }
    internal_play_song(current_track == end_track ? loop_track : (current_track + 1) % track_count);
}

void music::internal_play_song(int index) {
    current_track = index;
    bool& gone = missing[static_cast<std::size_t>(index + track_count - 1)];
    if (gone) {
        return;
    }
    boost::filesystem::path const path =
        boost::filesystem::path(folder) / (boost::format("%1%.ogg") % (index + 1)).str();
    // Files are numbered from 1: a negative index names none. A file that is
    // not there is not handed to the audio library, which would say so too.
    boost::system::error_code ignored;
    if (index < 0 || !boost::filesystem::is_regular_file(path, ignored) ||
        !stream.openFromFile(path.string())) {
        gone = true;
        if (report != nullptr) {
            diagnostics::helper::file_not_found(*report, stage, path.generic_string());
        }
        return;
    }
    stream.setLoop(false);
    // The music plays at the listener wherever the camera goes.
    stream.setRelativeToListener(true);
    stream.setPosition(0.0f, 0.0f, 0.0f);
    stream.play();
}

} // namespace tolm::game::world::sounds
