/*
 * Compiles short cog snippets and checks what becomes of their constant subexpressions, either in
 * the generated listing or in the syntax tree right after folding. The listing tests go through
 * code_listing and compare the whole text, so a changed instruction, label or tab fails them. The
 * tree tests stop run_stages at last_stage::folding and assert that no error was reported before
 * they walk result.unit.
 */
#include "../compile_fixture.hpp"

#include "cog/ast/ast.hpp"

#include <gtest/gtest.h>

#include <string>

using tolm::cog::testing::code_listing;

namespace {

// A read of x or y cannot fold, so it shows up in the listings as a load next to the folded
// constants.
char const* const variables = "int x\nint y\n";

struct folding_case {
    char const* code;
    char const* listing;
};

} // namespace

// Only the constant part of an expression folds: y + 2 * 3 keeps its load and add around
// integer(6). A string counts as -1 in integer arithmetic, so "door" + 1 gives 0, while two
// strings never compare equal. Division by zero gives integer 0, but inf once one side is a float.
// In (y, 1 + 1) the last value alone counts, and the read of y leaves no instruction.
TEST(constant_folding, folds_maximal_constant_subexpressions) {
    folding_case const cases[] = {
        {"x = 2 * 3 + 1;", "\t\tconst integer(7)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = y + 2 * 3;",
         "\t\tload symbol(y)\n\t\tconst integer(6)\n\t\tadd\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = (1 + 2) * y;",
         "\t\tconst integer(3)\n\t\tload symbol(y)\n\t\tmul\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = -3;", "\t\tconst integer(-3)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = -y;", "\t\tload symbol(y)\n\t\tneg\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = -(y + (2 - 1));",
         "\t\tload symbol(y)\n\t\tconst integer(1)\n\t\tadd\n\t\tneg\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = !0;", "\t\tconst boolean(true)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = +2.5;", "\t\tconst float(2.5)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = activated;", "\t\tconst integer(1)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = activate;", "\t\tconst integer(1)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = USER7 + trigger;", "\t\tconst integer(74)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = \"door\" + 1;", "\t\tconst integer(0)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = \"a\" == \"a\";", "\t\tconst boolean(false)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = max(1 + 1, y);",
         "\t\tconst integer(2)\n\t\tload symbol(y)\n\t\tcallv verb(max)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = 7 / 0;", "\t\tconst integer(0)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = 1.0 / 0;", "\t\tconst float(inf)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = (y, 1 + 1);", "\t\tconst integer(2)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = ' 1 2 3' + 0.5;", "\t\tconst float(0.5)\n\t\tstore symbol(x)\n\t\tret\n"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(code_listing(c.code, variables), c.listing) << c.code;
    }
}

// Folding replaces the condition itself but removes no branch: bf, bt, the labels and a body that
// can never run are still emitted.
TEST(constant_folding, constant_conditions_are_replaced_and_their_code_stays) {
    EXPECT_EQ(code_listing("if(1 < 2.5) x = 1;", variables),
              "\t\tconst boolean(true)\n\t\tbf label(B001)\n\t\tconst integer(1)\n\t\tstore "
              "symbol(x)\nB001:\n\t\tret\n");
    // A loop emits its condition once before the body and once after it, and both copies must come
    // out folded.
    EXPECT_EQ(
        code_listing("while(1 == 2) x = 1;", variables),
        "\t\tconst boolean(false)\n\t\tbf label(L002)\nL001:\n\t\tconst integer(1)\n\t\tstore symbol(x)\n"
        "\t\tconst boolean(false)\n\t\tbt label(L001)\nL002:\n\t\tret\n");
    // Initialiser, condition and step each fold on their own: 1 + 1 and 3 - 1 both become
    // integer(2), 2 > 1 becomes true.
    EXPECT_EQ(
        code_listing("for(x = 1 + 1; 2 > 1; x = 3 - 1) ;", variables),
        "\t\tconst integer(2)\n\t\tstore symbol(x)\n\t\tconst boolean(true)\n\t\tbf label(L002)\nL001:\n"
        "\t\tconst integer(2)\n\t\tstore symbol(x)\n\t\tconst boolean(true)\n\t\tbt "
        "label(L001)\nL002:\n\t\tret\n");
}

TEST(constant_folding, a_named_constant_wins_over_a_symbol_of_its_name) {
    // Writing "startup" declares a symbol; reading it still gives 3.
    EXPECT_EQ(code_listing("startup = 5; x = startup;", variables),
              "\t\tconst integer(5)\n\t\tstore symbol(startup)\n\t\tconst integer(3)\n\t\tstore "
              "symbol(x)\n\t\tret\n");
}

TEST(constant_folding, subscript_indices_fold_in_reads_and_writes) {
    // The assigned value is emitted before the target's index, so the 4 of the read comes first
    // and the 2 of the write second.
    EXPECT_EQ(
        code_listing("y[1 + 1] = y[2 * 2];", "int y\n"),
        "\t\tconst integer(4)\n\t\tloadi symbol(y)\n\t\tconst integer(2)\n\t\tstorei symbol(y)\n\t\tret\n");
}

TEST(constant_folding, string_literals_are_kept_by_the_symbol_table) {
    tolm::cog::testing::staged_compile result;
    tolm::cog::testing::run_stages(tolm::cog::testing::cog_file("x = \"abc\"; y = \"abc\";", variables),
                                   result, tolm::cog::testing::last_stage::folding);
    ASSERT_EQ(result.report.get_error_count(), 0u);
    auto const& code = *result.unit->code;
    ASSERT_EQ(code.size(), 2u);
    auto const value_of = [](tolm::cog::ast::statement* s) {
        auto* const e = dynamic_cast<tolm::cog::ast::expression_statement*>(s);
        auto* const a = dynamic_cast<tolm::cog::ast::assignment_expression*>(e->expr);
        auto* const c = dynamic_cast<tolm::cog::ast::constant_value_expression*>(a->value);
        EXPECT_NE(c, nullptr);
        return c->value;
    };
    char const* const first = static_cast<char const*>(value_of(code[0]));
    char const* const second = static_cast<char const*>(value_of(code[1]));
    EXPECT_STREQ(first, "abc");
    EXPECT_STREQ(second, "abc");
    // The texts are equal but the addresses differ: two equal literals are not merged into one
    // stored string.
    EXPECT_NE(first, second);
}

TEST(constant_folding, a_for_statement_with_empty_parts_stays_unchanged) {
    tolm::cog::testing::staged_compile result;
    tolm::cog::testing::run_stages(tolm::cog::testing::cog_file("for(;;) break;"), result,
                                   tolm::cog::testing::last_stage::folding);
    ASSERT_EQ(result.report.get_error_count(), 0u);
    auto* const f = dynamic_cast<tolm::cog::ast::for_statement*>((*result.unit->code)[0]);
    ASSERT_NE(f, nullptr);
    // A dynamic_cast of a null pointer gives null, so this accepts an absent part as well as a
    // part of another node type.
    for (auto* part : {f->initializer, f->condition, f->step}) {
        EXPECT_EQ(dynamic_cast<tolm::cog::ast::for_expression*>(part), nullptr);
    }
}
