/*
 * Makes audio data for the sound tests: tone computes the samples, wav_tone wraps them as a WAVE
 * file in memory, and write_track encodes them as Ogg under the working directory. A
 * scratch_directory made beforehand keeps those tracks apart and deletes them with itself.
 */
#include "audio_files.hpp"

#include "writers/ogg_writer.hpp"
#include "writers/wav_writer.hpp"

#include <boost/filesystem/operations.hpp>
#include <boost/format.hpp>

#include <cmath>

namespace tolm::game::testing {

std::vector<std::int16_t> tone(double seconds, unsigned int rate, unsigned int channels) {
    // A part of a frame is cut off: 0.05 s at 22050 Hz is 1102.5, so 1102 frames.
    auto const frames = static_cast<std::size_t>(seconds * rate);
    std::vector<std::int16_t> samples;
    samples.reserve(frames * channels);
    for (std::size_t i = 0; i < frames; ++i) {
        auto const s = static_cast<std::int16_t>(16384.0 * std::sin(2.0 * M_PI * 440.0 * double(i) / rate));
        samples.insert(samples.end(), channels, s);
    }
    return samples;
}

std::string wav_tone(double seconds) {
    return writers::wav_writer().set_format(1, 22050).add_samples(tone(seconds)).build();
}

void write_track(int n, double seconds) {
    boost::filesystem::path const folder = "game/resource/music/1";
    boost::filesystem::create_directories(folder);
    // The rate and channel count must match the defaults that tone used.
    writers::write_ogg(folder / (boost::format("%1%.ogg") % n).str(), tone(seconds), 22050, 1);
}

scratch_directory::scratch_directory()
    : here(boost::filesystem::temp_directory_path() / boost::filesystem::unique_path("tolm-sound-%%%%-%%%%")),
      previous(boost::filesystem::current_path()) {
    boost::filesystem::create_directories(here);
    boost::filesystem::current_path(here);
}

scratch_directory::~scratch_directory() {
    // The overloads with an error code do not throw, as a destructor must not.
    boost::system::error_code ignored;
    // Leaves the directory before removing it, since some systems refuse to delete the current
    // one.
    boost::filesystem::current_path(previous, ignored);
    boost::filesystem::remove_all(here, ignored);
}

} // namespace tolm::game::testing
