#pragma once

#include "base/diagnostics/report.hpp"
#include "base/text/location.hpp"
#include "base/text/source.hpp"
#include "cog/ast/expressions.hpp"
#include "cog/ast/factory.hpp"
#include "cog/ast/translation_unit.hpp"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

namespace tolm::cog::grammar {

// The driver of one parse: the source read, the scanner over it, the tree's
// factory and the report. Every location of the parse points at a copy of the
// script's path kept by the factory, so locations live as long as the tree.
class instance {
public:
    // No token may be longer: the scanner reports a longer one and ends the
    // input there. String literals are held to the same length.
    static constexpr std::size_t max_token_length = 8192;

    // No expression may nest deeper: the stages walk trees recursively, and
    // left-recursive operator chains would otherwise grow without bound.
    static constexpr unsigned int max_expression_depth = 1000;

    instance(text::source& source, ast::factory& factory, diagnostics::report& report);
    ~instance();

    instance(instance const&) = delete;
    instance& operator=(instance const&) = delete;

    // The translation unit, or null when the file was not accepted.
    ast::translation_unit* parse();

    void init_scanner();
    void destroy_scanner();

    // For the parser's actions and the scanner's rules.
    void* get_scanner() const { return scanner; }
    ast::factory& get_factory() const { return factory; }
    diagnostics::report& get_report() const { return report; }
    void set_result(ast::translation_unit* unit) { result = unit; }
    boost::filesystem::path const* get_filename() const { return filename; }

    // Fills the scanner's buffer from the source, stopping at a zero byte or
    // the end; returns the count, 0 at the end of input.
    std::size_t read_input(char* buffer, std::size_t max_size);

    // Accounts for one match of the scanner and sets its location from the
    // line and column counters, which it advances. False once the scan has
    // stopped: the match then ends the input.
    bool match(text::location& location, char const* text, int length, int& line, int& column);

    // The string literal being assembled. Once it holds max_token_length
    // bytes, appending stops the scan at the location and gives false.
    void clear_string() { string_buffer.clear(); }
    bool append_to_string(char c, text::location const& location);
    std::string const& get_string() const { return string_buffer; }

    // Reports a token longer than the limit at the location, once, and ends
    // the input.
    void stop(text::location const& location);
    bool is_stopped() const { return stopped; }

    // Records the depth of a new expression over its subexpressions; past
    // max_expression_depth it reports the error at the location and gives
    // false, and the parse is to be abandoned.
    bool nest(ast::expression const* node, std::initializer_list<ast::expression const*> children,
              text::location const& location);
    bool nest(ast::expression const* node, std::vector<ast::expression*> const& children,
              text::location const& location);

    // A separately allocated, zero-terminated copy that the parser releases
    // with release_text.
    static char* copy_text(char const* text, std::size_t length);
    static void release_text(char* text);

private:
    text::source& source;
    void* scanner = nullptr;
    ast::translation_unit* result = nullptr;
    boost::filesystem::path const* filename;
    ast::factory& factory;
    diagnostics::report& report;
    std::string string_buffer;

    // Bytes handed to the scanner and bytes matched so far: their difference
    // is the token being matched when the scanner asks for more.
    std::size_t delivered = 0;
    std::size_t consumed = 0;
    bool input_ended = false;
    bool token_too_long = false;
    bool stopped = false;

    // The depth of every expression above the leaves, which have depth 1.
    std::unordered_map<ast::expression const*, unsigned int> depths;

    unsigned int depth_of(ast::expression const* node) const;
    template <typename Range>
    unsigned int deepest(Range const& children) const;
    bool set_depth(ast::expression const* node, unsigned int child_depth, text::location const& location);
};

} // namespace tolm::cog::grammar
