/*
 * Encodes all samples in a single write, with the file closed when the sf::OutputSoundFile goes
 * out of scope.
 */
#include "writers/ogg_writer.hpp"

#include <SFML/Audio/OutputSoundFile.hpp>

#include <stdexcept>

namespace tolm::writers {

void write_ogg(boost::filesystem::path const& path, std::vector<std::int16_t> const& samples,
               unsigned int sample_rate, unsigned int channels) {
    sf::OutputSoundFile file;
    // SFML picks the format from the extension, so the path must end in .ogg.
    if (!file.openFromFile(path.string(), sample_rate, channels)) {
        throw std::runtime_error("cannot write " + path.string());
    }
    file.write(samples.data(), samples.size());
}

} // namespace tolm::writers
