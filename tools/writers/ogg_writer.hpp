#pragma once

#include <boost/filesystem/path.hpp>

#include <cstdint>
#include <vector>

namespace tolm::writers {

// Writes 16-bit samples, interleaved over the channels, as an Ogg Vorbis
// file through the audio library's own encoder (which writes only to
// files). Throws std::runtime_error when the file cannot be written.
void write_ogg(boost::filesystem::path const& path, std::vector<std::int16_t> const& samples,
               unsigned int sample_rate, unsigned int channels);

} // namespace tolm::writers
