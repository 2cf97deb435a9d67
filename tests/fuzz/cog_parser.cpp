// Scans and parses arbitrary bytes as a COG script: the scanner alone, token
// by token, and then the whole parse into a syntax tree.
#include "base/diagnostics/stored_report.hpp"
#include "base/text/source.hpp"
#include "cog/ast/factory.hpp"
#include "cog/grammar/instance.hpp"
#include "cog/grammar/parser.hpp"
#include "cog/stages/generate_ast.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

using tolm::cog::grammar::instance;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const text(reinterpret_cast<char const*>(data), size);

    {
        tolm::text::source source(text);
        tolm::cog::ast::factory factory;
        tolm::diagnostics::stored_report report;
        instance driver(source, factory, report);
        GRA_STYPE value;
        tolm::text::location location;
        // Every token takes at least one byte; the end keeps answering 0.
        std::size_t count = 0;
        for (;;) {
            int const token = gra_lex(&value, &location, driver.get_scanner());
            if (token == 0) {
                break;
            }
            if (token == TOKEN_IDENTIFIER || token == TOKEN_STRING_FRAGMENT ||
                token == TOKEN_STRING_LITERAL) {
                if (std::string(value.text).size() > instance::max_token_length) {
                    __builtin_trap();
                }
                instance::release_text(value.text);
            }
            if (++count > size) {
                __builtin_trap();
            }
        }
        if (gra_lex(&value, &location, driver.get_scanner()) != 0) {
            __builtin_trap();
        }
    }

    {
        tolm::text::source source(text);
        tolm::cog::ast::factory factory;
        tolm::diagnostics::stored_report report;
        auto* const unit = tolm::cog::stages::generate_ast(source, report, factory);
        // A tree comes only from a parse without syntax errors.
        if (unit != nullptr && (unit->symbols == nullptr || unit->code == nullptr)) {
            __builtin_trap();
        }
    }
    return 0;
}
