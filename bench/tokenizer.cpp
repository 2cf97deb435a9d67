// Tokenizer throughput over a generated text in the game's line-oriented
// format: sections, numbers, names and comments.
#include "base/text/tokenizer.hpp"
#include "base/diagnostics/stored_report.hpp"

#include <benchmark/benchmark.h>

#include <boost/format.hpp>
#include <string>

namespace {

std::string make_text(std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 256);
    unsigned int line = 0;
    while (text.size() < bytes) {
        if (line % 1000 == 0) {
            text += "\n###### comment block ######\nSECTION: GEORESOURCE\nWorld vertices 1000\n";
        }
        text += (boost::format("%d:\t%.6f\t%.6f\t%.6f\t0x%04x\tmat/wall%d.mat\t# note\n") % line %
                 (line * 0.25) % (-1.5 * line) % (line / 7.0) % (line & 0xFFFF) % (line % 97))
                    .str();
        ++line;
    }
    return text;
}

void tokenize_50mb(benchmark::State& state) {
    std::string const text = make_text(50u << 20);
    for (auto _ : state) {
        tolm::text::source src(text);
        tolm::diagnostics::stored_report report;
        tolm::text::tokenizer tok(src, report);
        tok.set_line_mode(true);
        tolm::text::token t;
        std::size_t count = 0;
        do {
            tok.get_token(t);
            ++count;
        } while (t.type != tolm::text::token_type::end_of_file);
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(tokenize_50mb)->Unit(benchmark::kMillisecond);
