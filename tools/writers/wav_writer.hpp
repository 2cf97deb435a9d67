#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tolm::writers {

// Builds a RIFF WAVE file of 16-bit PCM samples: the "RIFF" header, a 16-byte
// "fmt " chunk and a "data" chunk. The data chunk's size field can be set to
// a value other than the real size, to build a file that lies about its length.
class wav_writer {
public:
    wav_writer& set_format(std::uint16_t channels, std::uint32_t sample_rate);
    wav_writer& add_samples(std::vector<std::int16_t> const& samples);
    wav_writer& set_data_size(std::uint32_t size);

    std::string build() const;

private:
    std::uint16_t channels = 1;
    std::uint32_t sample_rate = 22050;
    std::vector<std::int16_t> samples;
    std::optional<std::uint32_t> data_size;
};

} // namespace tolm::writers
