// Compiler throughput: a generated 5,000-line script with declarations,
// message handlers, loops, conditions, verb calls and constant expressions,
// compiled whole; reported in source lines per second.
#include "base/diagnostics/stored_report.hpp"
#include "base/io/memory_file.hpp"
#include "cog/compiler.hpp"

#include <benchmark/benchmark.h>

#include <boost/format.hpp>

#include <string>

namespace {

constexpr int line_count = 5000;

// These five names are the ones the generated statements call, so a statement that uses another
// verb needs an entry here too. The script is compiled but not run, so the lambdas serve for their
// signatures.
void add_verbs(tolm::cog::verbs::verb_table& table) {
    table.add_verb<void, 1>("sleep", [](float) {});
    table.add_verb<float, 0>("rand", [] { return 0.5f; });
    table.add_verb<int, 1>("getparam", [](int n) { return n; });
    table.add_verb<void, 2>("setpos", [](int, tolm::math::vector<3u, float>) {});
    table.add_verb<int, 2>("max", [](int a, int b) { return a > b ? a : b; });
}

// Exactly line_count lines.
std::string make_script() {
    std::string text = "# generated\nflags=0x240\nsymbols\n";
    // Counts the lines written so far and must stay in step with the text: 3 here, 203 after the
    // declarations, 208 once the code section opens.
    int lines = 3;
    for (int i = 0; i < 200; ++i, ++lines) {
        text += (boost::format("int v%d=%d local\n") % i % i).str();
    }
    text += "thing door linkid=1 mask=0x404\nmessage startup\nmessage pulse\nend\ncode\n";
    lines += 5;
    static char const* const body[] = {
        "    if(v%1% > 2 * %1% + 1 && getparam(0) != door) v%1% = v%1% + 1; else v%1% = -v%1%;\n",
        "    for(v%1% = 0; v%1% < 10; v%1% = v%1% + 1) setpos(door, '1 2 %1%.5');\n",
        "    while(v%1% < max(v%1%, rand() * 100)) { v%1% = v%1% + (1 + 0) %% 7; break; }\n",
        "    sleep(0.25 * %1%);\n",
        "    v%1% = (startup + pulse) * 3 - %1% / 2 ^ 0xff | v%1% & 15;\n",
    };
    int handler = 0;
    // Stops at 4,998 to leave room for the two closing lines.
    while (lines < line_count - 2) {
        if (lines % 100 == 0) {
            text += (boost::format("h%d:\n") % handler++).str();
        } else {
            // The remainder stays within the declared v0 to v199. As 5 divides 200, a given number
            // always meets the same statement: a count of 208 picks body[3] and writes sleep(0.25
            // * 8).
            text += (boost::format(body[lines % 5]) % (lines % 200)).str();
        }
        ++lines;
    }
    text += "    return;\nend\n";
    return text;
}

void compile_5000_lines(benchmark::State& state) {
    tolm::cog::verbs::verb_table verbs;
    add_verbs(verbs);
    tolm::cog::compiler const compiler(verbs);
    std::string const text = make_script();

    for (auto _ : state) {
        tolm::io::memory_file file;
        file.write(text.data(), static_cast<unsigned int>(text.size()));
        // Rewinds after the write, so that compiling reads from the first byte. File, report and
        // script are new in each iteration, so nothing carries over from the previous compile.
        file.set_position(0);
        tolm::diagnostics::stored_report report;
        tolm::cog::script script;
        compiler.compile("bench.cog", file, script, report);
        if (report.get_error_count() != 0) {
            state.SkipWithError("the generated script does not compile");
            break;
        }
        benchmark::DoNotOptimize(script.code.size());
    }
    // The rate flag divides by the elapsed time: 100 iterations in 0.5 s give 1,000,000 lines per
    // second.
    state.counters["lines_per_second"] =
        benchmark::Counter(double(line_count) * double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(compile_5000_lines)->Unit(benchmark::kMillisecond);
