#include "../tree_dump.hpp"

#include "base/diagnostics/stored_report.hpp"
#include "base/io/memory_file.hpp"
#include "base/text/source.hpp"
#include "cog/ast/ast.hpp"
#include "cog/ast/factory.hpp"
#include "cog/stages/generate_ast.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tolm::cog::ast::factory;
using tolm::cog::ast::translation_unit;
using tolm::cog::stages::generate_ast;
using tolm::cog::testing::dump;
using tolm::diagnostics::error_level;
using tolm::diagnostics::error_location;
using tolm::diagnostics::stored_report;

namespace {

struct parse_result {
    factory nodes;
    stored_report report;
    translation_unit* unit = nullptr;
};

// The source ends with this call, while the tests go on to read nodes, messages and file names, so
// none of these may depend on it.
void parse(std::string const& text, parse_result& result) {
    tolm::text::source source(text);
    result.unit = generate_ast(source, result.report, result.nodes);
}

// The dump of the statements of a code section.
std::string code_of(std::string const& code) {
    parse_result result;
    parse("symbols\nend\ncode\n" + code + "\nend\n", result);
    EXPECT_EQ(result.report.get_error_count(), 0u) << code;
    // A missing tree becomes a text that matches no expectation, so the case fails and the cases
    // after it still run.
    if (result.unit == nullptr) {
        return "(no tree)";
    }
    std::string text;
    for (auto* s : *result.unit->code) {
        text += (text.empty() ? "" : " ") + dump(*s);
    }
    return text;
}

std::string messages(stored_report const& report) {
    std::string text;
    for (auto const& e : report.get_errors()) {
        text += (text.empty() ? "" : " | ") + e.reason;
    }
    return text;
}

std::string const code_head = "symbols\nend\ncode\n";

} // namespace

TEST(cog_parser, builds_the_translation_unit) {
    parse_result result;
    parse("flags=0x240\n"
          "symbols\n"
          "\n"
          "thing door linkid=1 nolink\n"
          "  # a comment line\n"
          "model m=door.3do local\n"
          "flex speed=2.5\n"
          "int count=-3 desc=x\n"
          "\n"
          "message activated\n"
          "end\n"
          "code\n"
          "activated:\n"
          "  x = 1;\n"
          "  return;\n"
          "end\n",
          result);
    ASSERT_NE(result.unit, nullptr);
    EXPECT_EQ(result.report.get_errors().size(), 0u);
    EXPECT_EQ(dump(*result.unit), "(flags 576) (symbols (symbol thing door linkid=1 nolink) "
                                  "(symbol model m=door.3do local) (symbol flex speed=2.5f) "
                                  "(symbol int count=-3 desc=x) (symbol message activated)) "
                                  "(code activated: (= x 1); return;)");

    // The unit spans the file; a node spans its rule's symbols.
    EXPECT_EQ(result.unit->location.first_line, 1u);
    EXPECT_EQ(result.unit->location.last_line, 16u);
    ASSERT_EQ(result.unit->symbols->size(), 5u);
    auto const& door = *(*result.unit->symbols)[0];
    EXPECT_EQ(door.location.first_line, 4u);
    EXPECT_EQ(door.location.first_col, 2u);
    EXPECT_EQ(door.location.last_line, 5u); // through the comment's ENDLINE token
    ASSERT_NE(door.location.filename, nullptr);
    EXPECT_EQ(*door.location.filename, "internal buffer");
}

TEST(cog_parser, empty_sections_are_empty_lists) {
    parse_result result;
    parse("symbols\n\n\nend\ncode\nend", result);
    ASSERT_NE(result.unit, nullptr);
    EXPECT_EQ(result.unit->flags, 0u);
    ASSERT_NE(result.unit->symbols, nullptr);
    ASSERT_NE(result.unit->code, nullptr);
    EXPECT_TRUE(result.unit->symbols->empty());
    EXPECT_TRUE(result.unit->code->empty());

    parse_result bare;
    parse("SYMBOLS END CODE END", bare);
    ASSERT_NE(bare.unit, nullptr);
    EXPECT_TRUE(bare.unit->symbols->empty());
}

TEST(cog_parser, layers_precedence_and_associativity) {
    struct tree_case {
        char const* code;
        char const* tree;
    };
    // The cases fix three runs of binding, from loose to tight: comma, =, ||, &&; then |, ^, &,
    // ==; then <, +, *. Assignment groups to the right, the other chains shown to the left: a + b
    // * c % d / e takes b * c first, then % d, then / e, and adds that to a. Parentheses leave no
    // node of their own. A comma between arguments separates them, so a comma expression needs its
    // own parentheses there. "1 = 2.5" passes: the parser does not judge what stands left of the
    // =.
    std::vector<tree_case> const cases = {
        {"a = b || c && d;", "(= a (|| b (&& c d)));"},
        {"a || b || c;", "(|| (|| a b) c);"},
        {"a | b ^ c & d;", "(| a (^ b (& c d)));"},
        {"a & b == c;", "(& a (== b c));"},
        {"a == b != c;", "(!= (== a b) c);"},
        {"a < b + c;", "(< a (+ b c));"},
        {"a >= b <= c > d;", "(> (<= (>= a b) c) d);"},
        {"a - b - c;", "(- (- a b) c);"},
        {"a + b * c % d / e;", "(+ a (/ (% (* b c) d) e));"},
        {"-a * !b;", "(* (- a) (! b));"},
        {"- -a;", "(- (- a));"},
        {"+x[1 + 2];", "(+ (x[] (+ 1 2)));"},
        {"(a + b) * c;", "(* (+ a b) c);"},
        {"a = b = c;", "(= a (= b c));"},
        {"a = b, c = d;", "(, (= a b) (= c d));"},
        {"a, b, c;", "(, (, a b) c);"},
        {"f(a, (b, c), d = e);", "(f() a (, b c) (= d e));"},
        {"f();", "(f());"},
        {"x[i] = y;", "(= (x[] i) y);"},
        {"(x) = 1;", "(= x 1);"},
        {"1 = 2.5;", "(= 1 2.5f);"},
        {"s = \"text\";", "(= s \"text\");"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(code_of(c.code), c.tree) << c.code;
    }
}

TEST(cog_parser, reads_statements) {
    struct tree_case {
        char const* code;
        char const* tree;
    };
    // "stop" gives the same tree as "return", and an omitted part of a "for" shows as _. In the
    // second case the braces close off the inner if, which hands the else to the outer one.
    std::vector<tree_case> const cases = {
        // An else belongs to the nearest if.
        {"if(a) if(b) x = 1; else x = 2;", "(if a (if b (= x 1); else (= x 2);))"},
        {"if(a) { if(b) x = 1; } else x = 2;", "(if a { (if b (= x 1);) } else (= x 2);)"},
        {"while(i < 3) i = i + 1;", "(while (< i 3) (= i (+ i 1));)"},
        {"do { f(); } while(a);", "(do { (f()); } a)"},
        {"for(;;) break;", "(for _ _ _ break;)"},
        {"for(i = 0, j = 1; i < 2; i = i + 1) ;", "(for (, (= i 0) (= j 1)) (< i 2) (= i (+ i 1)) ;)"},
        {"{ } ;", "{ } ;"},
        {"call sub; stop; return;", "call sub; return; return;"},
        {"a: b: return;", "a: b: return;"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(code_of(c.code), c.tree) << c.code;
    }
}

TEST(cog_parser, reads_both_vector_forms) {
    // Integers and floats mix freely in a vector, and a sign may stand before each number. The
    // dump shows 3 for +3.0, without the f that it adds to float literals elsewhere.
    EXPECT_EQ(code_of("v = '1 -2 +3.0';"), "(= v '1 -2 3');");
    EXPECT_EQ(code_of("v = '1, -2, +3.0';"), "(= v '1 -2 3');");
    EXPECT_EQ(code_of("v = '-0.5 +7 1e1';"), "(= v '-0.5 7 10');");
}

TEST(cog_parser, reports_the_first_syntax_error_in_the_parser_forms) {
    struct error_case {
        std::string text;
        // Up to four expected tokens are listed in these messages. After "x =", where names,
        // numbers, strings and parentheses may follow, the message names none.
        std::string message;
        error_location location;
    };
    auto const at = [](unsigned int fl, unsigned int fc, unsigned int ll, unsigned int lc) {
        return error_location("internal buffer", fl, fc, ll, lc);
    };
    std::vector<error_case> const cases = {
        // Nothing was matched: the location is the parser's first one, which
        // names no file.
        {"", "syntax error, unexpected $end, expecting FLAGS or SYMBOLS", error_location()},
        {std::string("\0symbols", 8), "syntax error, unexpected $end, expecting FLAGS or SYMBOLS",
         error_location()},
        {" ", "syntax error, unexpected $end, expecting FLAGS or SYMBOLS", at(1, 0, 1, 0)},
        {"flags = symbols", "syntax error, unexpected SYMBOLS, expecting INTEGER_LITERAL", at(1, 8, 1, 14)},
        {"symbols\nend\n", "syntax error, unexpected $end, expecting CODE", at(3, 1, 3, 1)},
        {"symbols\nint\nend", "syntax error, unexpected ENDLINE, expecting IDENTIFIER", at(3, 1, 3, 1)},
        {"symbols\nint a=",
         "syntax error, unexpected $end, expecting STRING_FRAGMENT or INTEGER_LITERAL or FLOAT_LITERAL",
         at(2, 7, 2, 7)},
        {code_head + "a b;\nend", "syntax error, unexpected IDENTIFIER, expecting ',' or ';'",
         at(4, 4, 4, 4)},
        {code_head + "if x", "syntax error, unexpected IDENTIFIER, expecting '('", at(4, 5, 4, 5)},
        {code_head + "f(a;", "syntax error, unexpected ';', expecting ',' or ')'", at(4, 5, 4, 5)},
        {code_head + "v = '1 2';",
         "syntax error, unexpected '\\'', expecting INTEGER_LITERAL or FLOAT_LITERAL or '+' or '-'",
         at(4, 10, 4, 10)},
        {code_head + "lbl:\nend", "syntax error, unexpected END", at(5, 2, 5, 4)},
        {code_head + "x = ;", "syntax error, unexpected ';'", at(4, 6, 4, 6)},
        {code_head + "end flags", "syntax error, unexpected FLAGS, expecting $end", at(4, 6, 4, 10)},
        {code_head + "x = 1;", "syntax error, unexpected $end, expecting END", at(4, 7, 4, 7)},
    };
    for (auto const& c : cases) {
        parse_result result;
        parse(c.text, result);
        EXPECT_EQ(result.unit, nullptr) << c.text;
        auto const& errors = result.report.get_errors();
        ASSERT_EQ(errors.size(), 1u) << c.text << ": " << messages(result.report);
        EXPECT_EQ(errors[0].level, error_level::error) << c.text;
        EXPECT_EQ(errors[0].stage, "parser") << c.text;
        EXPECT_EQ(errors[0].reason, c.message) << c.text;
        EXPECT_EQ(errors[0].location, c.location) << c.text;
    }
}

TEST(cog_parser, lexical_errors_leave_the_tokens_to_the_parser) {
    parse_result result;
    parse(code_head + "x = 1 $;\ny = \"a\\q\";\nend", result);
    // The tree exists although the report holds two errors, so a unit that is not null does not
    // mean the text was correct. The '$' is dropped, and so are both characters of the unknown
    // escape, which leaves "a".
    ASSERT_NE(result.unit, nullptr);
    EXPECT_EQ(messages(result.report), "illegal character '$' | unknown escape sequence '\\q'");
    EXPECT_EQ(result.report.get_errors()[0].stage, "scanner");
    EXPECT_EQ(dump(*result.unit), "(flags 0) (symbols) (code (= x 1); (= y \"a\");)");
}

TEST(cog_parser, fills_a_fixed_stack_of_200_states) {
    // An open parenthesis stays on the stack until it is closed, so 192 of them fit next to the
    // states that the surrounding rules need, and the 193rd does not. A change to the grammar
    // around expressions can move this border.
    auto const nested = [](int depth) {
        return code_head + std::string(depth, '(') + "x" + std::string(depth, ')') + ";\nend";
    };
    parse_result fits;
    parse(nested(192), fits);
    EXPECT_NE(fits.unit, nullptr);
    EXPECT_EQ(fits.report.get_error_count(), 0u);

    parse_result overflows;
    parse(nested(193), overflows);
    EXPECT_EQ(overflows.unit, nullptr);
    EXPECT_EQ(messages(overflows.report), "memory exhausted");
    EXPECT_EQ(overflows.report.get_errors()[0].stage, "parser");

    // Long left-recursive sequences do not deepen the stack.
    std::string sum = code_head + "x = 0";
    // 990 additions make 991 terms under an assignment, still below the nesting limit of 1000, so
    // the stack is what gets tested here. The assignment and the 5000 calls give the 5001
    // statements.
    for (int i = 0; i < 990; ++i) {
        sum += " + a";
    }
    std::string statements;
    for (int i = 0; i < 5000; ++i) {
        statements += "f(1, 2, 3);\n";
    }
    parse_result wide;
    parse(sum + ";\n" + statements + "end", wide);
    EXPECT_NE(wide.unit, nullptr);
    EXPECT_EQ(wide.report.get_error_count(), 0u);
    EXPECT_EQ(wide.unit->code->size(), 5001u);
}

// Later stages walk trees recursively, so no expression may nest deeper than
// 1000 levels, however it is built.
TEST(cog_parser, refuses_expressions_nested_too_deeply) {
    // Joins the operands with one operator. Such chains group to the left, so n terms are n levels
    // deep: the innermost operand counts as 1 and each operator adds 1.
    auto const chain = [](std::string const& op, int terms) {
        std::string text = "a";
        for (int i = 1; i < terms; ++i) {
            text += op + "a";
        }
        return text;
    };
    struct depth_case {
        char const* name;
        std::string code;
        bool accepted;
    };
    // An enclosing node adds one level: 999 terms under an assignment make 1000 and pass, 1000
    // terms make 1001 and fail. An argument, a subscript and a unary minus add a level too. Depth
    // follows the deeper operand and not the sum, so chains of 500 and 501 joined by * reach just
    // 502. In "chains in parentheses" the 501 further terms each wrap the first chain of 500,
    // which gives 1001.
    std::vector<depth_case> const cases = {
        {"sum of 1000 terms", chain(" + ", 1000) + ";", true},
        {"sum of 1001 terms", chain(" + ", 1001) + ";", false},
        {"assigned sum of 999 terms", "x = " + chain(" - ", 999) + ";", true},
        {"assigned sum of 1000 terms", "x = " + chain(" - ", 1000) + ";", false},
        {"comma chain", chain(", ", 1001) + ";", false},
        {"argument", "f(b, " + chain(" * ", 1000) + ");", false},
        {"subscript", "b[" + chain(" | ", 1000) + "];", false},
        {"unary", "-(" + chain(" && ", 1000) + ");", false},
        {"operands in parentheses", "(" + chain(" + ", 500) + ") * (" + chain(" + ", 501) + ");", true},
        {"chains in parentheses", "(" + chain(" + ", 500) + ") + " + chain(" + ", 501) + ";", false},
        {"a million terms", chain("+", 1000000) + ";", false},
    };
    for (auto const& c : cases) {
        parse_result result;
        parse(code_head + "lbl: " + c.code + "\nend", result);
        EXPECT_EQ(result.unit != nullptr, c.accepted) << c.name;
        if (c.accepted) {
            EXPECT_EQ(result.report.get_error_count(), 0u) << c.name;
        } else {
            EXPECT_EQ(messages(result.report), "expression nested too deeply") << c.name;
            ASSERT_EQ(result.report.get_errors().size(), 1u) << c.name;
            EXPECT_EQ(result.report.get_errors()[0].stage, "parser");
            EXPECT_EQ(result.report.get_errors()[0].location.first_line, 4u);
        }
    }
}

// The sanitizer build checks that no text or node outlives its parse.
TEST(cog_parser, a_failed_parse_releases_what_it_held) {
    // The texts go wrong at points where the parser still holds names, strings or unfinished
    // nodes: in a symbol line, in an argument list, in a nested block. The runs of 300 and 200
    // parentheses overflow the stack instead, the second with the names of the enclosing calls
    // still on it.
    std::vector<std::string> const texts = {
        "symbols\nthing door=abc.3do desc=xyz linkid",
        "symbols\nthing door=abc.3do desc=xyz\nend\ncode\nf(\"s\", a, b[c], 'd'",
        code_head + "lbl: if(a) { b = \"x\"; c = d e",
        code_head + std::string(300, '(') + "name",
        code_head + "f(g(h(i(j(k(l(m(n(o(p(q(r(s(t(u(v(w(x(y(z(" + std::string(200, '(') + "name",
        code_head + "call x y",
    };
    for (auto const& text : texts) {
        parse_result result;
        parse(text, result);
        EXPECT_EQ(result.unit, nullptr) << text;
        EXPECT_EQ(result.report.get_error_count(), 1u) << text << ": " << messages(result.report);
        // Nodes made before the error stay in the factory; a failed parse does not take them back.
        EXPECT_GT(result.nodes.size(), 0u);
    }
}

TEST(cog_parser, locations_point_at_a_copy_of_the_script_path) {
    std::string const text = "symbols end code x; end";
    tolm::io::memory_file file;
    file.write(text.data(), static_cast<unsigned int>(text.size()));
    file.set_position(0);
    factory nodes;
    stored_report report;
    translation_unit* unit = nullptr;
    {
        // The source lives in the inner block, so the checks below read the file name after it is
        // gone.
        tolm::text::source source("cog/door.cog", file);
        unit = generate_ast(source, report, nodes);
    }
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->code->size(), 1u);
    auto const* statement = (*unit->code)[0];
    ASSERT_NE(statement->location.filename, nullptr);
    EXPECT_EQ(*statement->location.filename, "cog/door.cog");
    EXPECT_EQ(statement->location.first_col, 17u);
    EXPECT_EQ(statement->location.last_col, 18u);
}
