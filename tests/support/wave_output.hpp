#pragma once

#include <boost/filesystem/path.hpp>

namespace tolm::test {

// Writes an audio library configuration at conf that mixes through the
// wave-file backend into output: 16-bit stereo at 22050 Hz, without dither,
// so a mix of nothing is all zeros.
void write_wave_output_conf(boost::filesystem::path const& conf, boost::filesystem::path const& output);

// The largest sample of a wave file, or -1 when it does not read or is empty.
int loudest(boost::filesystem::path const& file);

} // namespace tolm::test
