#include "base/content/loaders/sound_loader.hpp"
#include "base/content/assets/sound.hpp"
#include "base/content/read_whole_file.hpp"

#include <SFML/Audio/InputSoundFile.hpp>
#include <algorithm>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const sound_loader::asset_root_path = {"sound", "voice"};

namespace {

constexpr std::size_t samples_per_read = 1u << 16;

// Decodes chunk by chunk instead of sizing the whole buffer up front by the
// sample count of the file's header: a short file that claims a huge length
// takes only the memory of the samples it really holds. As with a whole-file
// load, a file that holds fewer samples than its header claims does not
// decode and leaves the buffer empty.
void decode(std::vector<char> const& data, sf::SoundBuffer& buffer) {
    sf::InputSoundFile input;
    if (data.empty() || !input.openFromMemory(data.data(), data.size())) {
        return;
    }

    sf::Uint64 const claimed = input.getSampleCount();
    std::vector<sf::Int16> samples;
    while (samples.size() < claimed) {
        std::size_t const offset = samples.size();
        std::size_t const wanted =
            static_cast<std::size_t>(std::min<sf::Uint64>(claimed - offset, samples_per_read));
        samples.resize(offset + wanted);
        sf::Uint64 const count = input.read(samples.data() + offset, wanted);
        samples.resize(offset + static_cast<std::size_t>(count));
        if (count == 0) {
            break;
        }
    }

    if (!samples.empty() && samples.size() == claimed) {
        buffer.loadFromSamples(samples.data(), samples.size(), input.getChannelCount(),
                               input.getSampleRate());
    }
}

} // namespace

std::unique_ptr<asset> sound_loader::deserialize(boost::filesystem::path const&, io::read_only_file& file,
                                                 content_manager&, diagnostics::report&) {
    auto result = std::make_unique<assets::sound>();
    decode(read_whole_file(file), result->buffer);
    return result;
}

} // namespace tolm::content::loaders
