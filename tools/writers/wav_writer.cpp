/*
 * Keeps the samples and their format in members, from which build derives the chunk sizes and the
 * byte rate.
 */
#include "writers/wav_writer.hpp"
#include "writers/little_endian_bytes.hpp"

namespace tolm::writers {

wav_writer& wav_writer::set_format(std::uint16_t new_channels, std::uint32_t new_sample_rate) {
    channels = new_channels;
    sample_rate = new_sample_rate;
    return *this;
}

wav_writer& wav_writer::add_samples(std::vector<std::int16_t> const& more) {
    samples.insert(samples.end(), more.begin(), more.end());
    return *this;
}

wav_writer& wav_writer::set_data_size(std::uint32_t size) {
    data_size = size;
    return *this;
}

std::string wav_writer::build() const {
    std::uint32_t const real_size = static_cast<std::uint32_t>(samples.size() * 2);
    std::uint16_t const block_align = static_cast<std::uint16_t>(channels * 2);

    std::string out = "RIFF";
    // Counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data
    // chunk's header and the samples. It keeps to the real size even when set_data_size is used.
    put_u32(out, 36 + real_size);
    out += "WAVE";

    out += "fmt ";
    put_u32(out, 16);
    put_u16(out, 1); // PCM
    put_u16(out, channels);
    put_u32(out, sample_rate);
    // Stereo at 44100 Hz gives 44100 * 4 = 176400.
    put_u32(out, sample_rate * block_align); // bytes per second
    put_u16(out, block_align);
    put_u16(out, 16); // bits per sample

    out += "data";
    put_u32(out, data_size.value_or(real_size));
    for (std::int16_t sample : samples) {
        put_u16(out, static_cast<std::uint16_t>(sample));
    }
    return out;
}

} // namespace tolm::writers
