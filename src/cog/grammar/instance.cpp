/*
 * Connects one script's text to the scanner and parser and enforces the limits on token length and
 * expression depth. The parser pulls tokens from the scanner, which asks read_input for bytes and
 * accounts for its matches through match. These two share the delivered and consumed counters,
 * whose difference measures the token in progress. An overlong token is noticed in read_input but
 * reported from match, where a location is available. The nest operations work separately, keeping
 * a depth for each expression built from others.
 */
#include "cog/grammar/instance.hpp"

#include "cog/grammar/parser.hpp"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace tolm::cog::grammar {

namespace {

using path_node = ast::factory::value_storage_node<boost::filesystem::path>;

std::string const scanner_stage = "scanner";

} // namespace

// The filename initializer uses the parameters and not the members, so it does not depend on the
// factory member, which is declared after filename and initialized later.
instance::instance(text::source& source, ast::factory& factory, diagnostics::report& report)
    : source(source), filename(&factory.make<path_node>(text::location(), source.filename)->value),
      factory(factory), report(report) {
    init_scanner();
}

instance::~instance() {
    destroy_scanner();
}

// Clearing the result first keeps a unit from an earlier parse from being returned. A nonzero
// status gives null even if an action has already set a result.
ast::translation_unit* instance::parse() {
    result = nullptr;
    if (gra_parse(this) != 0) {
        return nullptr;
    }
    return result;
}

// Does nothing when a scanner exists. Passing this instance as the extra data lets the scanner's
// rules reach it.
void instance::init_scanner() {
    if (scanner == nullptr && gra_lex_init_extra(this, &scanner) != 0) {
        scanner = nullptr;
        throw std::bad_alloc();
    }
}

// Resetting the pointer makes a second call harmless, such as the destructor's after an explicit
// one.
void instance::destroy_scanner() {
    if (scanner != nullptr) {
        gra_lex_destroy(scanner);
        scanner = nullptr;
    }
}

std::size_t instance::read_input(char* buffer, std::size_t max_size) {
    if (input_ended) {
        return 0;
    }
    // Everything handed over so far has been scanned; what is not matched
    // yet is the one token in progress.
    std::size_t const pending = delivered - consumed;
    // With 8192 bytes pending, one more is still fetched to see whether the token ends there. With
    // 8193 pending it is too long, and returning 0 makes the scanner finish with what it has.
    if (pending > max_token_length) {
        token_too_long = true;
        input_ended = true;
        return 0;
    }
    // Never more than one byte beyond the limit is buffered, so the
    // scanner's buffer never has to grow.
    std::size_t const room = std::min(max_size, max_token_length + 1 - pending);
    std::size_t count = 0;
    while (count < room) {
        char const c = source.get_next();
        // Bytes read before the end in this call are still delivered; the next call returns 0.
        if (c == '\0') {
            input_ended = true;
            break;
        }
        buffer[count++] = c;
    }
    delivered += count;
    return count;
}

// The location is input as well as output: its first_line from the previous match tells whether
// the column continues. On an unchanged line at column 5, matching "abc" sets first_col 5 and
// last_col 7 and moves the column to 8.
bool instance::match(text::location& location, char const* text, int length, int& line, int& column) {
    auto const size = static_cast<std::size_t>(std::max(length, 0));
    consumed += size;
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == '\n') {
            line = line < INT_MAX ? line + 1 : line;
            column = 0;
        }
    }

    auto const current_line = static_cast<unsigned int>(line);
    location.filename = filename;
    location.first_col = location.first_line == current_line ? static_cast<unsigned int>(column) : 1u;
    location.first_line = current_line;
    location.last_line = current_line;
    // Computed in long long so that the sum cannot overflow; the stored columns stop at INT_MAX.
    long long const next_column = static_cast<long long>(location.first_col) + static_cast<long long>(size);
    location.last_col = static_cast<unsigned int>(std::min<long long>(next_column - 1, INT_MAX));
    column = static_cast<int>(std::min<long long>(next_column, INT_MAX));

    if (token_too_long) {
        stop(location);
    }
    return !stopped;
}

bool instance::append_to_string(char c, text::location const& location) {
    // The 8192nd byte is accepted and the next one refused.
    if (string_buffer.size() >= max_token_length) {
        stop(location);
        return false;
    }
    string_buffer.push_back(c);
    return true;
}

void instance::stop(text::location const& location) {
    // The flag limits the report to one error, however many later calls arrive.
    if (!stopped) {
        report.add_error(scanner_stage, "token too long", location);
        stopped = true;
        input_ended = true;
    }
}

// Gives 0 for an empty range, so a node without children gets depth 1.
template <typename Range>
unsigned int instance::deepest(Range const& children) const {
    unsigned int depth = 0;
    for (auto const* child : children) {
        depth = std::max(depth, depth_of(child));
    }
    return depth;
}

bool instance::nest(ast::expression const* node, std::initializer_list<ast::expression const*> children,
                    text::location const& location) {
    return set_depth(node, deepest(children), location);
}

bool instance::nest(ast::expression const* node, std::vector<ast::expression*> const& children,
                    text::location const& location) {
    return set_depth(node, deepest(children), location);
}

unsigned int instance::depth_of(ast::expression const* node) const {
    auto const it = depths.find(node);
    return it == depths.end() ? 1u : it->second;
}

// For a + b + c the leaves count 1, a + b gets 2 and the whole gets 3. Depth 1000 is accepted;
// 1001 is reported and not recorded.
bool instance::set_depth(ast::expression const* node, unsigned int child_depth,
                         text::location const& location) {
    unsigned int const depth = child_depth + 1;
    if (depth > max_expression_depth) {
        report.add_error("parser", "expression nested too deeply", location);
        return false;
    }
    depths[node] = depth;
    return true;
}

// Allocated with malloc, so it must be released with free and not delete[]. The extra byte holds
// the terminator.
char* instance::copy_text(char const* text, std::size_t length) {
    auto* const copy = static_cast<char*>(std::malloc(length + 1));
    if (copy == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

void instance::release_text(char* text) {
    std::free(text);
}

} // namespace tolm::cog::grammar
