/*
 * Compiles cog snippets and compares the generated instruction listing as text, which fixes the
 * choice of instructions, their order and the label numbers. Two tests read result.listing whole,
 * with its header and leading ret. The others use code_listing, whose expected texts begin after
 * that opening, and mostly keep their rows in tables run by expect_listings. Snippets are compiled
 * one by one, so label numbers start at 001 in each row.
 */
#include "../compile_fixture.hpp"

#include <gtest/gtest.h>

#include <string>

using tolm::cog::testing::code_listing;
using tolm::cog::testing::cog_file;
using tolm::cog::testing::run_stages;
using tolm::cog::testing::staged_compile;

namespace {

// All are plain ints, yet a also serves as an array base in a[i]: indexing needs no special
// declaration.
char const* const variables = "int x\nint y\nint i\nint a\nint b\n";

struct listing_case {
    char const* code;
    // The expected text without the header and the leading ret, but with the ret that closes the
    // code.
    char const* listing;
};

// Runs the half-open range from begin up to but not including end, so tables of different lengths
// can share it. A mismatch is recorded with its snippet and the remaining rows still run.
void expect_listings(listing_case const* begin, listing_case const* end) {
    for (auto const* c = begin; c != end; ++c) {
        EXPECT_EQ(code_listing(c->code, variables), c->listing) << c->code;
    }
}

} // namespace

// The leading ret stands before the code of the first statement, so the instructions of x = 1 come
// second, followed by a ret of their own.
TEST(generate_code, the_listing_opens_with_the_header_and_the_leading_ret) {
    staged_compile result;
    run_stages(cog_file("x = 1;", "int x\n"), result);
    EXPECT_EQ(result.listing, "; ==============================\n"
                              "; COG compiler diagnostic output\n"
                              "; ==============================\n"
                              "\t\tret\n"
                              "\t\tconst integer(1)\n"
                              "\t\tstore symbol(x)\n"
                              "\t\tret\n");
}

// Without any statement no closing ret is added, so the leading one stands alone.
TEST(generate_code, an_empty_code_section_is_the_single_ret) {
    staged_compile result;
    run_stages(cog_file(""), result);
    EXPECT_EQ(result.listing, "; ==============================\n"
                              "; COG compiler diagnostic output\n"
                              "; ==============================\n"
                              "\t\tret\n");
}

// Labels share one counter, with B for branches and L for loops. A loop takes its two numbers,
// start and exit, before its body is generated: in the nested while the outer loop has L001 and
// L002, the inner one L003 and L004. The exit label is printed even if nothing jumps to it, as in
// the plain do loop. A return or stop emits its own ret in front of the closing one.
TEST(generate_code, statements) {
    // A while or for tests its condition twice in the listing: bf skips the loop before the first
    // pass, bt after the body jumps back to the start. A do loop has just the second test. The
    // step of a for sits between the body and that second test.
    listing_case const cases[] = {
        {";", "\t\tret\n"},
        {"{ }", "\t\tret\n"},
        {"{ x = 1; y = 2; }",
         "\t\tconst integer(1)\n\t\tstore symbol(x)\n\t\tconst integer(2)\n\t\tstore symbol(y)\n\t\tret\n"},
        {"startup: x = 1; return;",
         "startup:\n\t\tconst integer(1)\n\t\tstore symbol(x)\n\t\tret\n\t\tret\n"},
        {"stop;", "\t\tret\n\t\tret\n"},
        {"call sub; sub: ;", "\t\tjal label(sub)\nsub:\n\t\tret\n"},
        {"if(x) y = 1;", "\t\tload symbol(x)\n\t\tbf label(B001)\n\t\tconst integer(1)\n\t\tstore "
                         "symbol(y)\nB001:\n\t\tret\n"},
        {"if(x) y = 1; else y = 2;",
         "\t\tload symbol(x)\n\t\tbf label(B001)\n\t\tconst integer(1)\n\t\tstore symbol(y)\n"
         "\t\tjmp label(B002)\nB001:\n\t\tconst integer(2)\n\t\tstore symbol(y)\nB002:\n\t\tret\n"},
        {"while(x) y = 1;",
         "\t\tload symbol(x)\n\t\tbf label(L002)\nL001:\n\t\tconst integer(1)\n\t\tstore symbol(y)\n"
         "\t\tload symbol(x)\n\t\tbt label(L001)\nL002:\n\t\tret\n"},
        {"do y = 1; while(x);", "L001:\n\t\tconst integer(1)\n\t\tstore symbol(y)\n\t\tload "
                                "symbol(x)\n\t\tbt label(L001)\nL002:\n\t\tret\n"},
        {"for(i = 0; i < 3; i = i + 1) y = i;",
         "\t\tconst integer(0)\n\t\tstore symbol(i)\n\t\tload symbol(i)\n\t\tconst integer(3)\n\t\tclt\n"
         "\t\tbf label(L002)\nL001:\n\t\tload symbol(i)\n\t\tstore symbol(y)\n"
         "\t\tload symbol(i)\n\t\tconst integer(1)\n\t\tadd\n\t\tstore symbol(i)\n"
         "\t\tload symbol(i)\n\t\tconst integer(3)\n\t\tclt\n\t\tbt label(L001)\nL002:\n\t\tret\n"},
        // An empty condition is the constant true, an empty initialiser and
        // step nothing.
        {"for(;;) break;", "\t\tconst boolean(true)\n\t\tbf label(L002)\nL001:\n\t\tjmp label(L002)\n"
                           "\t\tconst boolean(true)\n\t\tbt label(L001)\nL002:\n\t\tret\n"},
        // A break leaves only the innermost loop.
        {"while(x) { while(y) break; break; }",
         "\t\tload symbol(x)\n\t\tbf label(L002)\nL001:\n"
         "\t\tload symbol(y)\n\t\tbf label(L004)\nL003:\n\t\tjmp label(L004)\n\t\tload symbol(y)\n\t\tbt "
         "label(L003)\n"
         "L004:\n\t\tjmp label(L002)\n\t\tload symbol(x)\n\t\tbt label(L001)\nL002:\n\t\tret\n"},
        // One counter: an if-else takes B001 and B002, a while after it L003
        // and L004.
        {"if(x) ; else ; while(x) ;",
         "\t\tload symbol(x)\n\t\tbf label(B001)\n\t\tjmp label(B002)\nB001:\nB002:\n"
         "\t\tload symbol(x)\n\t\tbf label(L004)\nL003:\n\t\tload symbol(x)\n\t\tbt "
         "label(L003)\nL004:\n\t\tret\n"},
        // A break inside an if inside a loop leaves the loop.
        {"do { if(x) break; } while(y);",
         "L001:\n\t\tload symbol(x)\n\t\tbf label(B003)\n\t\tjmp label(L002)\nB003:\n"
         "\t\tload symbol(y)\n\t\tbt label(L001)\nL002:\n\t\tret\n"},
    };
    expect_listings(std::begin(cases), std::end(cases));
}

// A store uses up the value it stores, so a chained assignment needs a copy first: x = y = 0
// pushes 0, copies it, stores one into y and the other into x. An indexed store takes the value
// first and the index after it. In a comma expression the verbs before the last part use call,
// which leaves no result, and the last part uses callv, which does.
TEST(generate_code, valued_expressions) {
    listing_case const cases[] = {
        {"x = '1 -2 3.5';", "\t\tconst vector(1, -2, 3.5)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = 2.5;", "\t\tconst float(2.5)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = \"text\";", "\t\tconst string(text)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = y;", "\t\tload symbol(y)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = a[i];", "\t\tload symbol(i)\n\t\tloadi symbol(a)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = max(y, 2);",
         "\t\tload symbol(y)\n\t\tconst integer(2)\n\t\tcallv verb(max)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = rand();", "\t\tcallv verb(rand)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = +y;", "\t\tload symbol(y)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = -y;", "\t\tload symbol(y)\n\t\tneg\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = !y;", "\t\tload symbol(y)\n\t\tlnot\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = y = 0;", "\t\tconst integer(0)\n\t\tcopy\n\t\tstore symbol(y)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"a[i] = max(y, 1);", "\t\tload symbol(y)\n\t\tconst integer(1)\n\t\tcallv verb(max)\n\t\tload "
                              "symbol(i)\n\t\tstorei symbol(a)\n\t\tret\n"},
        {"x = a[i] = y;", "\t\tload symbol(y)\n\t\tcopy\n\t\tload symbol(i)\n\t\tstorei symbol(a)\n\t\tstore "
                          "symbol(x)\n\t\tret\n"},
        {"x = (y, i);", "\t\tload symbol(i)\n\t\tstore symbol(x)\n\t\tret\n"},
        {"x = (max(y, i), rand());", "\t\tload symbol(y)\n\t\tload symbol(i)\n\t\tcall verb(max)\n\t\tcallv "
                                     "verb(rand)\n\t\tstore symbol(x)\n\t\tret\n"},
        // Both sides of a logical operator are evaluated: no short circuit.
        {"x = y && isthingmoving(i);", "\t\tload symbol(y)\n\t\tload symbol(i)\n\t\tcallv "
                                       "verb(isthingmoving)\n\t\tland\n\t\tstore symbol(x)\n\t\tret\n"},
    };
    expect_listings(std::begin(cases), std::end(cases));
}

// Both operands are symbols, since an operator over two constants would fold and its instruction
// would vanish. The left operand is loaded before the right one.
TEST(generate_code, every_infix_operator_has_its_instruction) {
    struct operator_case {
        char const* op;
        char const* instruction;
    };
    operator_case const cases[] = {
        {"+", "add"},   {"-", "sub"},  {"*", "mul"},   {"/", "div"},  {"%", "mod"},   {">", "cgt"},
        {">=", "cgeq"}, {"<", "clt"},  {"<=", "cleq"}, {"==", "ceq"}, {"!=", "cneq"}, {"&", "band"},
        {"|", "bor"},   {"^", "bxor"}, {"&&", "land"}, {"||", "lor"},
    };
    for (auto const& c : cases) {
        std::string const code = std::string("x = y ") + c.op + " i;";
        EXPECT_EQ(code_listing(code, variables), std::string("\t\tload symbol(y)\n\t\tload symbol(i)\n\t\t") +
                                                     c.instruction + "\n\t\tstore symbol(x)\n\t\tret\n")
            << code;
    }
}

// When nobody uses the value, loads, constants and operators vanish and verb calls with their
// arguments remain, because a call may have effects. So -rand() leaves call verb(rand) without a
// neg, and rand() + max(x, y) leaves two calls from left to right without an add. The initialiser
// and step of a for are treated the same way.
TEST(generate_code, non_valued_expressions_leave_nothing_and_call_verbs_as_statements) {
    listing_case const cases[] = {
        {"x;", "\t\tret\n"},
        {"5;", "\t\tret\n"},
        {"a[max(y, 1)];", "\t\tload symbol(y)\n\t\tconst integer(1)\n\t\tcall verb(max)\n\t\tret\n"},
        {"sleep(0.5);", "\t\tconst float(0.5)\n\t\tcall verb(sleep)\n\t\tret\n"},
        {"-rand();", "\t\tcall verb(rand)\n\t\tret\n"},
        {"rand() + max(x, y);",
         "\t\tcall verb(rand)\n\t\tload symbol(x)\n\t\tload symbol(y)\n\t\tcall verb(max)\n\t\tret\n"},
        {"x = 1, sleep(y);",
         "\t\tconst integer(1)\n\t\tstore symbol(x)\n\t\tload symbol(y)\n\t\tcall verb(sleep)\n\t\tret\n"},
        {"for(sleep(1); x; sleep(2)) ;",
         "\t\tconst integer(1)\n\t\tcall verb(sleep)\n\t\tload symbol(x)\n\t\tbf label(L002)\nL001:\n"
         "\t\tconst integer(2)\n\t\tcall verb(sleep)\n\t\tload symbol(x)\n\t\tbt "
         "label(L001)\nL002:\n\t\tret\n"},
    };
    expect_listings(std::begin(cases), std::end(cases));
}
