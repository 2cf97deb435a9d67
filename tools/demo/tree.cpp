#include "demo/tree.hpp"
#include "demo/art.hpp"
#include "writers/bm_writer.hpp"
#include "writers/cmp_writer.hpp"
#include "writers/gob_writer.hpp"
#include "writers/mat_writer.hpp"
#include "writers/ogg_writer.hpp"
#include "writers/sft_writer.hpp"
#include "writers/wav_writer.hpp"

#include <boost/algorithm/string/replace.hpp>
#include <boost/filesystem.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = boost::filesystem;

namespace tolm::demo {

namespace {

constexpr int texture_size = 64;

void write_file(fs::path const& path, std::string const& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path.string(), std::ios::binary);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string read_file(fs::path const& path) {
    std::ifstream in(path.string(), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string colormap() {
    writers::cmp_writer cmp;
    for (unsigned int i = 0; i < 256; ++i) {
        auto const c = palette_color(i);
        cmp.set_color(i, c[0], c[1], c[2]);
    }
    return cmp.build();
}

std::string material(image const& picture) {
    return writers::mat_writer().add_texture(picture.width, picture.height, picture.pixels).build();
}

// A material of several cels, one per picture.
std::string material(std::vector<image> const& cels) {
    writers::mat_writer mat;
    for (auto const& picture : cels) {
        mat.add_texture(picture.width, picture.height, picture.pixels);
    }
    return mat.build();
}

// A 16-bit colour of five, six and five bits.
std::uint32_t rgb565(unsigned int red, unsigned int green, unsigned int blue) {
    return (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3);
}

// A 59 x 60 status panel: a framed gradient of the given colour, no pixel
// transparent (0 is the transparent value).
std::string status_bitmap(unsigned int red, unsigned int green, unsigned int blue) {
    constexpr int width = 59;
    constexpr int height = 60;
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool const frame = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            unsigned int const level = frame ? 255 : 96 + static_cast<unsigned int>(y) * 2;
            // Lifted off black, and kept within 255 so no channel spills into the next.
            auto const lift = [level](unsigned int c) { return std::min(c * level / 255 + 8, 255U); };
            pixels.push_back(rgb565(lift(red), lift(green), lift(blue)));
        }
    }
    return writers::bm_writer(16).add_cel(width, height, pixels).build();
}

// The printable characters 32 to 126 in the 5 x 7 font drawn twice as large,
// white on transparent black, each glyph 12 pixels wide.
std::string font() {
    constexpr int scale = 2;
    constexpr int cell = 6 * scale;
    constexpr int height = 8 * scale;
    constexpr char first = 32;
    constexpr char last = 126;
    int const width = cell * (last - first + 1);
    image glyphs(width, height);
    std::vector<std::pair<std::int32_t, std::int32_t>> entries;
    for (char c = first; c <= last; ++c) {
        int const x = cell * (c - first);
        draw_text(glyphs, x, scale, std::string(1, c), scale, 1);
        entries.emplace_back(x, cell);
    }
    std::vector<std::uint32_t> pixels;
    for (unsigned char const p : glyphs.pixels) {
        pixels.push_back(p != 0 ? 0xFFFF : 0);
    }
    return writers::sft_writer()
        .add_range(first, last, entries)
        .set_bitmap(writers::bm_writer(16).add_cel(width, height, pixels).build())
        .build();
}

// Half a second of a 220 Hz tone that fades in and out.
std::string hum() {
    constexpr int rate = 22050;
    std::vector<std::int16_t> samples;
    for (int i = 0; i < rate / 2; ++i) {
        double const t = static_cast<double>(i) / rate;
        double const envelope = std::sin(std::numbers::pi * t * 2.0);
        samples.push_back(
            static_cast<std::int16_t>(8000.0 * envelope * std::sin(2.0 * std::numbers::pi * 220.0 * t)));
    }
    return writers::wav_writer().set_format(1, rate).add_samples(samples).build();
}

// One second of the fan's whirr: two low tones swelling four times, once
// for each blade passing. Every part has a whole number of cycles in the
// second, so the sound loops without a click.
std::string whirr() {
    constexpr int rate = 22050;
    std::vector<std::int16_t> samples;
    for (int i = 0; i < rate; ++i) {
        double const t = static_cast<double>(i) / rate;
        double const swell = 0.6 + 0.4 * std::sin(2.0 * std::numbers::pi * 4.0 * t);
        double const wave =
            std::sin(2.0 * std::numbers::pi * 110.0 * t) + 0.5 * std::sin(2.0 * std::numbers::pi * 165.0 * t);
        samples.push_back(static_cast<std::int16_t>(5000.0 * swell * wave));
    }
    return writers::wav_writer().set_format(1, rate).add_samples(samples).build();
}

// A quarter second of a low knock that dies away: the movers' clunk as
// they start and stop.
std::string clunk() {
    constexpr int rate = 22050;
    std::vector<std::int16_t> samples;
    for (int i = 0; i < rate / 4; ++i) {
        double const t = static_cast<double>(i) / rate;
        double const envelope = std::exp(-18.0 * t) * std::min(1.0, t * 400.0);
        double const wave =
            std::sin(2.0 * std::numbers::pi * 70.0 * t) + 0.4 * std::sin(2.0 * std::numbers::pi * 210.0 * t);
        samples.push_back(static_cast<std::int16_t>(9000.0 * envelope * wave));
    }
    return writers::wav_writer().set_format(1, rate).add_samples(samples).build();
}

// One second of the movers' rumble, looped while they move: a low tone
// that wavers twice, every part a whole number of cycles so the loop does
// not click.
std::string rumble() {
    constexpr int rate = 22050;
    std::vector<std::int16_t> samples;
    for (int i = 0; i < rate; ++i) {
        double const t = static_cast<double>(i) / rate;
        double const waver = 0.7 + 0.3 * std::sin(2.0 * std::numbers::pi * 2.0 * t);
        double const wave =
            std::sin(2.0 * std::numbers::pi * 55.0 * t) + 0.3 * std::sin(2.0 * std::numbers::pi * 87.0 * t);
        samples.push_back(static_cast<std::int16_t>(4000.0 * waver * wave));
    }
    return writers::wav_writer().set_format(1, rate).add_samples(samples).build();
}

// Eight seconds of a slow arpeggio (A minor, then F, C and G major), each
// note a soft plucked tone: the demo's one music track.
std::vector<std::int16_t> tune() {
    constexpr int rate = 22050;
    constexpr double note_seconds = 0.25;
    double const notes[] = {220.0, 261.6, 329.6, 261.6, 174.6, 220.0, 261.6, 220.0,
                            261.6, 329.6, 392.0, 329.6, 196.0, 246.9, 293.7, 246.9};
    int const note_samples = static_cast<int>(rate * note_seconds);
    std::vector<std::int16_t> samples;
    for (int round = 0; round < 2; ++round) {
        for (double const f : notes) {
            for (int i = 0; i < note_samples; ++i) {
                double const t = static_cast<double>(i) / rate;
                double const envelope = std::exp(-6.0 * t) * std::min(1.0, t * 200.0);
                double const wave =
                    std::sin(2.0 * std::numbers::pi * f * t) + 0.3 * std::sin(4.0 * std::numbers::pi * f * t);
                samples.push_back(static_cast<std::int16_t>(6000.0 * envelope * wave));
            }
        }
    }
    return samples;
}

} // namespace

void make_data_folders(fs::path const& root) {
    for (char const* folder : {"game/restricted", "game/resource", "game/episode"}) {
        fs::create_directories(root / folder);
    }
}

void write_resource(fs::path const& engine_resource, fs::path const& folder) {
    fs::path const shaders = engine_resource / "misc" / "glsl";
    fs::create_directories(folder / "misc" / "glsl");
    for (fs::directory_iterator it(shaders), end; it != end; ++it) {
        if (fs::is_regular_file(it->path())) {
            fs::copy_file(it->path(), folder / "misc" / "glsl" / it->path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }
    write_file(folder / "misc" / "cmp" / "dflt.cmp", colormap());
    write_file(folder / "ui" / "bm" / "statusleft16.bm", status_bitmap(90, 160, 255));
    write_file(folder / "ui" / "bm" / "statusright16.bm", status_bitmap(255, 170, 60));
    write_file(folder / "ui" / "sft" / "msgfont16.sft", font());
    // The music is read from the disk, not from a container.
    fs::create_directories(folder / "music" / "1");
    writers::write_ogg(folder / "music" / "1" / "1.ogg", tune(), 22050, 1);
}

void write_demo_episode(fs::path const& sources, fs::path const& container) {
    writers::gob_writer gob;
    for (fs::recursive_directory_iterator it(sources), end; it != end; ++it) {
        fs::path const& path = it->path();
        if (!fs::is_regular_file(path) || path.filename() == "README.md") {
            continue;
        }
        std::string name = path.lexically_relative(sources).generic_string();
        boost::replace_all(name, "/", "\\");
        gob.add(name, read_file(path));
    }

    std::pair<char const*, image> const materials[] = {
        {"dm_floor.mat", checkers(texture_size, 8, shade(ramp::sky, 12), shade(ramp::grey, 26))},
        {"dm_wall.mat", bricks(texture_size, ramp::brick, shade(ramp::grey, 10))},
        {"dm_ceiling.mat", gradient(texture_size, ramp::sand)},
        {"dm_digit0.mat", digits(texture_size, 0, ramp::moss)},
        {"dm_digit1.mat", digits(texture_size, 1, ramp::plum)},
        {"dm_digit2.mat", digits(texture_size, 2, ramp::teal)},
    };
    for (auto const& [name, picture] : materials) {
        gob.add(std::string("mat\\") + name, material(picture));
    }
    gob.add("mat\\dm_lamp.mat", material(std::vector<image>{
                                    gradient(texture_size, ramp::gold), gradient(texture_size, ramp::moss),
                                    gradient(texture_size, ramp::teal), gradient(texture_size, ramp::plum)}));
    gob.add("sound\\dm_hum.wav", hum());
    gob.add("sound\\dm_whirr.wav", whirr());
    gob.add("sound\\dm_clunk.wav", clunk());
    gob.add("sound\\dm_rumble.wav", rumble());

    fs::create_directories(container.parent_path());
    gob.write(container);
}

} // namespace tolm::demo
