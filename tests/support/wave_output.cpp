/*
 * Writes the settings that send mixed audio to a wave file, and measures the peak of such a file
 * so that a test can tell sound from silence.
 */
#include "support/wave_output.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <boost/filesystem/fstream.hpp>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace tolm::test {

void write_wave_output_conf(boost::filesystem::path const& conf, boost::filesystem::path const& output) {
    boost::filesystem::ofstream(conf) << "[general]\ndrivers = wave\nsample-type = int16\nchannels = stereo\n"
                                         "frequency = 22050\ndither = false\n[wave]\nfile = "
                                      << output.string() << "\n";
}

int loudest(boost::filesystem::path const& file) {
    sf::InputSoundFile input;
    if (!input.openFromFile(file.string())) {
        return -1;
    }
    // The sample count covers all channels together. The read may deliver fewer, so the buffer is
    // then cut to what arrived.
    std::vector<sf::Int16> samples(static_cast<std::size_t>(input.getSampleCount()));
    samples.resize(static_cast<std::size_t>(input.read(samples.data(), samples.size())));
    int peak = 0;
    for (sf::Int16 const s : samples) {
        // Widening to int first lets -32768 give 32768.
        peak = std::max(peak, std::abs(int(s)));
    }
    return samples.empty() ? -1 : peak;
}

} // namespace tolm::test
