#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Sound and music files for the sound tests, made in code, and a working
// directory of their own for the music, which the engine opens relative to
// it.
namespace tolm::game::testing {

// A 440 Hz sine of the given length at half of full scale, interleaved over
// the channels.
std::vector<std::int16_t> tone(double seconds, unsigned int rate = 22050, unsigned int channels = 1);

// A RIFF WAVE file of the tone.
std::string wav_tone(double seconds);

// Writes music track file number n (1 to 7) under "game/resource/music/1" of
// the working directory: a tone of the given length.
void write_track(int n, double seconds);

// A new empty directory that is the working directory while this lives;
// the previous one is restored and the directory removed after.
class scratch_directory {
public:
    scratch_directory();
    ~scratch_directory();

    scratch_directory(scratch_directory const&) = delete;
    scratch_directory& operator=(scratch_directory const&) = delete;

    boost::filesystem::path const& path() const { return here; }

private:
    boost::filesystem::path here;
    boost::filesystem::path previous;
};

} // namespace tolm::game::testing
