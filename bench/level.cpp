// Loading a generated level of 4,000 sectors and 40,000 surfaces, against
// tokenizing the same text alone (handed over, not copied, as a loader's
// file text is). The level's materials are answered by a
// colour material without cels, its colormap by a plain CMP file.
#include "game/content/assets/level.hpp"
#include "alternate.hpp"
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/io/exception.hpp"
#include "base/text/source.hpp"
#include "base/text/tokenizer.hpp"
#include "cog/compiler.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/loaders/level_loader.hpp"
#include "support/memory_file_of.hpp"

#include <benchmark/benchmark.h>

#include <boost/format.hpp>
#include <cstring>
#include <functional>
#include <string>

namespace {

using tolm::test::memory_file_of;

constexpr int sector_count = 4000;
constexpr int surfaces_per_sector = 10;
constexpr int material_count = 64;

// A row of box-shaped rooms along x; each room has 8 corners and 10
// surfaces, of which the first two are adjoins to its neighbours.
std::string make_level() {
    std::string text = "SECTION: JK\nSECTION: MATERIALS\n";
    text += (boost::format("World materials %d\n") % material_count).str();
    for (int i = 0; i < material_count; ++i) {
        text += (boost::format("%d:\twall%02d.mat\t1.000000\t1.000000\n") % i % i).str();
    }
    text += "end\n\nSECTION: GEORESOURCE\nWorld Colormaps 1\n0:\tdflt.cmp\n";

    text += (boost::format("World vertices %d\n") % (sector_count * 8)).str();
    for (int s = 0; s < sector_count; ++s) {
        for (int k = 0; k < 8; ++k) {
            text += (boost::format("%d:\t%.6f\t%.6f\t%.6f\n") % (s * 8 + k) % (s * 2.0 + (k & 1) * 2.0) %
                     ((k >> 1) & 1) % ((k >> 2) & 1))
                        .str();
        }
    }
    text += "World texture vertices 4\n0:\t0.000000\t0.000000\n1:\t64.000000\t0.000000\n"
            "2:\t64.000000\t64.000000\n3:\t0.000000\t64.000000\n";

    // Adjoin 2s leads from room s to s + 1, 2s + 1 back; mirrors pair them.
    int const adjoin_count = 2 * (sector_count - 1);
    text += (boost::format("World adjoins %d\n") % adjoin_count).str();
    for (int a = 0; a < adjoin_count; ++a) {
        text += (boost::format("%d:\t0x7\t%d\t0.00\n") % a % (a ^ 1)).str();
    }

    int const surface_count = sector_count * surfaces_per_sector;
    text += (boost::format("World surfaces %d\n") % surface_count).str();
    for (int s = 0; s < sector_count; ++s) {
        for (int k = 0; k < surfaces_per_sector; ++k) {
            int const index = s * surfaces_per_sector + k;
            int adjoin = -1;
            if (k == 0 && s + 1 < sector_count) {
                adjoin = 2 * s;
            } else if (k == 1 && s > 0) {
                adjoin = 2 * (s - 1) + 1;
            }
            int const material = adjoin < 0 ? index % material_count : -1;
            int const base = s * 8;
            text += (boost::format("%d:\t%d\t0x4\t0x0\t4\t3\t1\t%d\t0.00\t4\t%d,0\t%d,1\t%d,2\t%d,3\t"
                                   "0.2500\t0.5000\t0.7500\t1.0000\n") %
                     index % material % adjoin % (base + k % 8) % (base + (k + 1) % 8) %
                     (base + (k + 2) % 8) % (base + (k + 3) % 8))
                        .str();
        }
    }
    for (int i = 0; i < surface_count; ++i) {
        text += (boost::format("%d:\t0.000000\t0.000000\t1.000000\n") % i).str();
    }

    text += (boost::format("\nSECTION: SECTORS\nWorld sectors %d\n") % sector_count).str();
    for (int s = 0; s < sector_count; ++s) {
        text += (boost::format("SECTOR\t%d\nFLAGS\t0x0\nAMBIENT LIGHT\t0.50\nEXTRA LIGHT\t0.00\nCOLORMAP\t0\n"
                               "TINT\t0.00\t0.00\t0.00\nBOUNDBOX\t0 0 0 1 1 1\nCOLLIDEBOX\t0 0 0 1 1 1\n"
                               "CENTER\t%.6f\t0.500000\t0.500000\nRADIUS\t1.732051\nVERTICES\t8\n") %
                 s % (s * 2.0 + 1.0))
                    .str();
        for (int k = 0; k < 8; ++k) {
            text += (boost::format("%d:\t%d\n") % k % (s * 8 + k)).str();
        }
        text += (boost::format("SURFACES\t%d\t%d\n") % (s * surfaces_per_sector) % surfaces_per_sector).str();
    }
    return text;
}

std::string const& level_text() {
    static std::string const text = make_level();
    return text;
}

// The level's text read as a file is: each read copies its bytes out once,
// as a read from a container or a disk file does, and opening copies nothing.
class text_file : public tolm::io::read_only_file {
public:
    explicit text_file(std::string const& text) : text(text) {}

    void read(void* buffer, unsigned int size) override {
        if (size > text.size() - at) {
            throw tolm::io::file_read_exception();
        }
        std::memcpy(buffer, text.data() + at, size);
        at += size;
    }
    void seek(int offset) override { set_position(static_cast<unsigned int>(static_cast<int>(at) + offset)); }
    void set_position(unsigned int offset) override {
        if (offset > text.size()) {
            throw tolm::io::file_seek_exception();
        }
        at = offset;
    }
    unsigned int position() override { return at; }
    unsigned int size() override { return static_cast<unsigned int>(text.size()); }
    bool at_end() override { return at == text.size(); }

private:
    std::string const& text;
    unsigned int at = 0;
};

class bench_file_system : public tolm::io::file_system {
public:
    std::unique_ptr<tolm::io::read_only_file> open(boost::filesystem::path const& path) const override {
        std::string const name = path.generic_string();
        if (name == "jkl/bench.jkl") {
            return std::make_unique<text_file>(level_text());
        }
        if (name.rfind("misc/cmp/", 0) == 0) {
            std::string bytes(1088, '\0');
            bytes.replace(0, 4, "CMP ");
            bytes[4] = 30;
            return memory_file_of(bytes);
        }
        if (name.rfind("mat/", 0) == 0) {
            // A colour material (type 0) of no records.
            std::string bytes(76, '\0');
            bytes.replace(0, 4, "MAT ");
            bytes[4] = 50;
            bytes[24] = 8;
            return memory_file_of(bytes);
        }
        throw tolm::io::file_not_found_exception();
    }
};

// One load through the content manager; false when the level did not load
// whole.
bool load_once(bench_file_system const& files, tolm::cog::compiler const& compiler) {
    tolm::diagnostics::stored_report report;
    tolm::content::content_manager manager(report, files);
    auto const& lev = manager.load<tolm::content::assets::level>("bench.jkl", std::cref(compiler));
    benchmark::DoNotOptimize(lev.sectors.data());
    return lev.surfaces.size() == sector_count * surfaces_per_sector && report.get_error_count() == 0;
}

std::size_t tokenize_once(std::string text) {
    tolm::text::source source(std::move(text));
    tolm::diagnostics::stored_report report;
    tolm::text::tokenizer tokenizer(source, report);
    tolm::text::token token;
    std::size_t count = 0;
    do {
        tokenizer.get_token(token);
        ++count;
    } while (token.type != tolm::text::token_type::end_of_file);
    return count;
}

void load_level(benchmark::State& state) {
    // Generated before the clock runs.
    level_text();
    bench_file_system const files;
    tolm::cog::verbs::verb_table verbs;
    tolm::cog::compiler const compiler(verbs);
    for (auto _ : state) {
        if (!load_once(files, compiler)) {
            state.SkipWithError("the level did not load whole");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * level_text().size()));
}

// The text is copied before the clock runs, as a loader hands over the
// text it has read.
void tokenize_level(benchmark::State& state) {
    std::string const& text = level_text();
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = text;
        state.ResumeTiming();
        benchmark::DoNotOptimize(tokenize_once(std::move(copy)));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Both in turn: the median of each and the load's time over the
// tokenizer's.
void load_over_tokenize(benchmark::State& state) {
    std::string const& text = level_text();
    bench_file_system const files;
    tolm::cog::verbs::verb_table verbs;
    tolm::cog::compiler const compiler(verbs);
    std::string copy;
    bool whole = true;
    auto const times = tolm::bench::alternate(
        state, [&] { whole = load_once(files, compiler) && whole; },
        [&] { benchmark::DoNotOptimize(tokenize_once(std::move(copy))); }, [&] { copy = text; });
    if (!whole) {
        state.SkipWithError("the level did not load whole");
        return;
    }
    state.counters["load_ms"] = times.first * 1e3;
    state.counters["tokenize_ms"] = times.second * 1e3;
    state.counters["ratio"] = times.first / times.second;
}

} // namespace

BENCHMARK(load_level)->Unit(benchmark::kMillisecond);
BENCHMARK(tokenize_level)->Unit(benchmark::kMillisecond);
BENCHMARK(load_over_tokenize)->Unit(benchmark::kMillisecond)->Iterations(21);
