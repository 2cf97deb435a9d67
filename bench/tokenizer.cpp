// Tokenizer throughput over a generated text in the game's line-oriented
// format: sections, numbers, names and comments. Its anchor is a plain
// scanner over a character cursor that yields the same tokens with the same
// lines and columns, written the simple way.
#include "base/text/tokenizer.hpp"
#include "alternate.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/text/character_class.hpp"

#include <benchmark/benchmark.h>

#include <boost/format.hpp>
#include <string>
#include <vector>

namespace {

using tolm::text::token;
using tolm::text::token_type;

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

std::string const& text_50mb() {
    static std::string const text = make_text(50u << 20);
    return text;
}

// The anchor: the tokenizer's rules over a cursor, one character at a time,
// the line and column moved with every step; a token's text is taken in one
// piece once it is scanned (a string's character by character). The text ends at its first
// zero byte, which a std::string always has after its last character.
class plain_scanner {
public:
    explicit plain_scanner(std::string const& text, bool line_mode)
        : at(text.c_str()), line_mode(line_mode) {}

    void get_token(token& out) {
        using namespace tolm::text;
        while (*at != '\0' && (!line_mode || *at != '\n')) {
            if (is_space(*at)) {
                step();
            } else if (*at == '#') {
                while (*at != '\0' && *at != '\n') {
                    step();
                }
            } else {
                break;
            }
        }
        out.value.clear();
        out.location.first_line = line;
        out.location.first_col = column;
        char const c = *at;
        if (c == '\0') {
            out.type = token_type::end_of_file;
        } else if (c == '\n') {
            out.type = token_type::end_of_line;
            step();
        } else if (c == '"') {
            read_string(out);
        } else if (is_alpha(c) || c == '_') {
            out.type = token_type::identifier;
            char const* const first = at;
            while (is_alnum(*at) || *at == '_') {
                step();
            }
            out.value.assign(first, at);
        } else if (is_digit(c) || (c == '-' && is_digit(at[1]))) {
            char const* const first = at;
            read_number(out);
            out.value.assign(first, at);
        } else {
            out.type = is_punct(c) ? token_type::punctuator : token_type::error;
            out.value.push_back(c);
            step();
        }
        out.location.last_line = line;
        out.location.last_col = column;
    }

private:
    void step() {
        if (*at == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        ++at;
    }

    // Steps over the number; the caller takes its text.
    void read_number(token& out) {
        using namespace tolm::text;
        if (*at == '-') {
            step();
        }
        if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) {
            out.type = token_type::hex_integer;
            step();
            step();
            while (is_xdigit(*at)) {
                step();
            }
            return;
        }
        out.type = token_type::integer;
        while (is_digit(*at)) {
            step();
        }
        if (at[0] == '.' && is_digit(at[1])) {
            out.type = token_type::real;
            step();
            while (is_digit(*at)) {
                step();
            }
        }
        if (*at == 'e' || *at == 'E') {
            out.type = token_type::real;
            step();
            if (*at == '+' || *at == '-') {
                step();
            }
            while (is_digit(*at)) {
                step();
            }
        }
    }

    void read_string(token& out) {
        step();
        for (;;) {
            char const c = *at;
            if (c == '"') {
                step();
                out.type = token_type::string;
                return;
            }
            if (c == '\0' || c == '\n') {
                out.type = token_type::error;
                return;
            }
            if (c != '\\') {
                out.value.push_back(c);
                step();
                continue;
            }
            step();
            char const e = *at;
            if (e == 'n' || e == 't') {
                out.value.push_back(e == 'n' ? '\n' : '\t');
            } else if (e == '\\' || e == '"' || e == '\'') {
                out.value.push_back(e);
            } else if (e != '\n') {
                out.type = token_type::error;
                return;
            }
            step();
        }
    }

    char const* at;
    unsigned int line = 1;
    unsigned int column = 1;
    bool line_mode;
};

// One pass of each over the text, counting tokens.
std::size_t run_tokenizer(std::string text) {
    tolm::text::source src(std::move(text));
    tolm::diagnostics::stored_report report;
    tolm::text::tokenizer tok(src, report);
    tok.set_line_mode(true);
    token t;
    std::size_t count = 0;
    do {
        tok.get_token(t);
        ++count;
    } while (t.type != token_type::end_of_file);
    return count;
}

std::size_t run_plain_scanner(std::string const& text) {
    plain_scanner scanner(text, true);
    token t;
    std::size_t count = 0;
    do {
        scanner.get_token(t);
        ++count;
    } while (t.type != token_type::end_of_file);
    return count;
}

// Whether the two yield the same tokens over the text, locations included.
bool same_tokens(std::string const& text) {
    tolm::text::source src(text);
    tolm::diagnostics::stored_report report;
    tolm::text::tokenizer tok(src, report);
    tok.set_line_mode(true);
    plain_scanner scanner(text, true);
    token a;
    token b;
    do {
        tok.get_token(a);
        scanner.get_token(b);
        b.location.filename = a.location.filename;
        if (a.type != b.type || a.value != b.value || !(a.location == b.location)) {
            return false;
        }
    } while (a.type != token_type::end_of_file);
    return true;
}

// The source takes over a copy made before the clock runs, as a loader
// hands over the text it read.
void tokenize_50mb(benchmark::State& state) {
    std::string const& text = text_50mb();
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = text;
        state.ResumeTiming();
        benchmark::DoNotOptimize(run_tokenizer(std::move(copy)));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void plain_scanner_50mb(benchmark::State& state) {
    std::string const& text = text_50mb();
    if (!same_tokens(text)) {
        state.SkipWithError("the plain scanner and the tokenizer disagree");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(run_plain_scanner(text));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// Both in turn: the median pass of each in MB/s, and the tokenizer's time
// over the scanner's.
void tokenizer_over_plain_scanner(benchmark::State& state) {
    std::string const& text = text_50mb();
    std::string copy;
    auto const times = tolm::bench::alternate(
        state, [&] { benchmark::DoNotOptimize(run_tokenizer(std::move(copy))); },
        [&] { benchmark::DoNotOptimize(run_plain_scanner(text)); }, [&] { copy = text; });
    double const megabytes = double(text.size()) / (1 << 20);
    state.counters["tokenizer_MBps"] = megabytes / times.first;
    state.counters["scanner_MBps"] = megabytes / times.second;
    state.counters["ratio"] = times.first / times.second;
}

} // namespace

BENCHMARK(tokenize_50mb)->Unit(benchmark::kMillisecond);
BENCHMARK(plain_scanner_50mb)->Unit(benchmark::kMillisecond);
BENCHMARK(tokenizer_over_plain_scanner)->Unit(benchmark::kMillisecond)->Iterations(15);
