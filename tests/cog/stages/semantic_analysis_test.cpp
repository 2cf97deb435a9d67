/*
 * Runs declarations and code through the analysis stage and checks the two things it produces:
 * diagnostics and the symbol table. A table of cases compares the full diagnostic text, and the
 * later tests read the type, default value and extension fields of symbols. Those use the analysed
 * fixture where no error is expected and a plain staged_compile where a value is refused. Each
 * case compiles into its own result, so no symbol or diagnostic carries over to the next.
 */
#include "../compile_fixture.hpp"

#include "cog/symbols/symbol_table.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace tolm::cog;
using tolm::cog::symbols::symbol_type;
using tolm::cog::testing::cog_file;
using tolm::cog::testing::diagnostics_of;
using tolm::cog::testing::last_stage;
using tolm::cog::testing::run_stages;
using tolm::cog::testing::staged_compile;

namespace {

struct diagnostic_case {
    char const* symbols;
    char const* code;
    // The complete text in the order of reporting, one line per diagnostic; an empty string means
    // that nothing at all may be reported.
    char const* diagnostics;
};

// Declarations start on line 2 and code on the line after "code", with the
// first token of a line at column 2 (the scanner's column rules).
diagnostic_case const diagnostic_cases[] = {
    // Declarations and their values.
    {"thing t=5\n", "", "error Stage2::SymbolVisitor (2,2): symbol does not accept a default value\n"},
    {"string s=abc\n", "", "error Stage2::SymbolVisitor (2,2): symbol does not accept a default value\n"},
    {"int x=abc\n", "", "error Stage2::SymbolVisitor (2,2): type mismatch\n"},
    {"float f=abc\n", "", "error Stage2::SymbolVisitor (2,2): type mismatch\n"},
    {"sound s=1\n", "", "error Stage2::SymbolVisitor (2,2): type mismatch\n"},
    {"int x=1.9\nflex f=3\nsound s=door.wav\n", "", ""},
    {"widget w\n", "", "error Stage2::SymbolVisitor (2,2): unknown type 'widget'\n"},
    {"WIDGET w=1\n", "", "error Stage2::SymbolVisitor (2,2): unknown type 'widget'\n"},
    {"int x\nint X\n", "", "warning Stage2::SymbolVisitor (3,2): symbol 'x' redefinition\n"},
    {"message startup\n", "",
     "warning Stage2::SymbolVisitor (2,2): message 'startup' exported but label not defined\n"},
    {"message startup\n", "while(1 == 1) { if(1 == 1) startup: ; }",
     "warning Stage2::CodeVisitor (5,29): label 'startup' inside block expression\n"},
    {"message startup\nmessage startup\n", "",
     "warning Stage2::SymbolVisitor (2,2): message 'startup' exported but label not defined\n"
     "warning Stage2::SymbolVisitor (3,2): symbol 'startup' redefinition\n"},
    {"message pulse=1\n", "pulse: ;",
     "error Stage2::SymbolVisitor (2,2): symbol does not accept a default value\n"},
    // Extensions.
    {"int x mask=3\n", "",
     "warning Stage2::SymbolExtensionVisitor (2,8): symbol does not accept extension 'mask'\n"},
    {"int x nolink\ncog c nolink\n", "",
     "warning Stage2::SymbolExtensionVisitor (2,8): symbol does not accept extension 'nolink'\n"},
    {"thing t linkid\n", "",
     "error Stage2::SymbolExtensionVisitor (2,10): extension 'linkid' requires a value\n"},
    {"thing t MASK\n", "",
     "error Stage2::SymbolExtensionVisitor (2,10): extension 'mask' requires a value\n"},
    {"int x desc\n", "", "error Stage2::SymbolExtensionVisitor (2,8): extension 'desc' requires a value\n"},
    {"int x local=1\n", "",
     "error Stage2::SymbolExtensionVisitor (2,8): extension 'local' does not accept a value\n"},
    {"thing t nolink=x\n", "",
     "error Stage2::SymbolExtensionVisitor (2,10): extension 'nolink' does not accept a value\n"},
    {"thing t linkid=1.5\n", "",
     "error Stage2::SymbolExtensionVisitor (2,10): extension 'linkid' value type mismatch\n"},
    {"thing t mask=abc\n", "",
     "error Stage2::SymbolExtensionVisitor (2,10): extension 'mask' value type mismatch\n"},
    {"int x local local\n", "",
     "warning Stage2::SymbolExtensionVisitor (2,14): extension 'local' redefinition\n"},
    {"thing t linkid=1 linkid=2\n", "",
     "warning Stage2::SymbolExtensionVisitor (2,19): extension 'linkid' redefinition\n"},
    {"thing t linkid=x linkid=2\n", "",
     "error Stage2::SymbolExtensionVisitor (2,10): extension 'linkid' value type mismatch\n"
     "warning Stage2::SymbolExtensionVisitor (2,19): extension 'linkid' redefinition\n"},
    {"thing t linkid linkid=2\n", "",
     "error Stage2::SymbolExtensionVisitor (2,10): extension 'linkid' requires a value\n"},
    {"int x desc=a desc=b\n", "",
     "warning Stage2::SymbolExtensionVisitor (2,15): extension 'desc' redefinition\n"},
    {"int x colour\n", "", "warning Stage2::SymbolExtensionVisitor (2,8): unknown extension 'colour'\n"},
    {"int x colour=1 colour=2\n", "",
     "warning Stage2::SymbolExtensionVisitor (2,8): unknown extension 'colour'\n"
     "warning Stage2::SymbolExtensionVisitor (2,17): unknown extension 'colour'\n"},
    {"message m local\n", "m: ;",
     "warning Stage2::SymbolExtensionVisitor (2,12): symbol does not accept extension 'local'\n"},
    {"message m mask=1 linkid=2\n", "m: ;",
     "warning Stage2::SymbolExtensionVisitor (2,12): symbol does not accept extension 'mask'\n"
     "warning Stage2::SymbolExtensionVisitor (2,19): symbol does not accept extension 'linkid'\n"},
    // Labels.
    {"", "a: ; a: ;", "error Stage2::LabelVisitor (4,7): label 'a' already defined\n"},
    {"", "A: ; { if(1 == 1) a: ; }",
     "error Stage2::LabelVisitor (4,20): label 'a' already defined\n"
     "warning Stage2::CodeVisitor (4,20): label 'a' inside block expression\n"},
    {"", "{ here: ; }", ""},
    {"", "call later; later: ;", ""},
    {"", "call nowhere;", "error Stage2::CodeVisitor (4,2): label 'nowhere' is called but not defined\n"},
    {"", "call A; a: ;", ""},
    // Breaks.
    {"", "break;", "error Stage2::CodeVisitor (4,2): break outside loop scope\n"},
    {"", "if(1 == 1) break; else { break; }",
     "error Stage2::CodeVisitor (4,13): break outside loop scope\n"
     "error Stage2::CodeVisitor (4,27): break outside loop scope\n"},
    {"", "while(1 == 1) { if(1 == 1) { { break; } } }", ""},
    {"", "do break; while(1 == 1); for(;;) break;", ""},
    // Conditions.
    {"int x\n", "if(x) ;", "warning Stage2::CodeVisitor (5,5): boolean expression expected\n"},
    {"", "if(1 < 2) ; while(!(1 == 2)) ; if((1 == 1) && (2 != 3) || (1 > 2)) ;", ""},
    {"", "if(1.5 + 2.5) ;", "warning Stage2::CodeVisitor (4,5): boolean expression expected\n"},
    {"", "do ; while(1);", "warning Stage2::CodeVisitor (4,13): boolean expression expected\n"},
    {"", "for(; 1; ) ;", "warning Stage2::CodeVisitor (4,8): boolean expression expected\n"},
    {"", "if(getvalue()) ; if(isthingmoving(1)) ;",
     "warning Stage2::CodeVisitor (4,5): boolean expression expected\n"},
    {"", "if(startup) ;", "warning Stage2::CodeVisitor (4,5): boolean expression expected\n"},
    // A verb without a result where a value is needed.
    {"", "if(sleep(1)) ;",
     "error Stage2::CodeVisitor (4,5): value expected, but expression has result type 'void'\n"},
    {"", "while(sleep(1)) ;",
     "error Stage2::CodeVisitor (4,8): value expected, but expression has result type 'void'\n"},
    {"", "do ; while(sleep(1));",
     "error Stage2::CodeVisitor (4,13): value expected, but expression has result type 'void'\n"},
    {"", "for(; sleep(1); ) ;",
     "error Stage2::CodeVisitor (4,8): value expected, but expression has result type 'void'\n"},
    {"", "if(1 == 1, sleep(1)) ;",
     "error Stage2::CodeVisitor (4,5): value expected, but expression has result type 'void'\n"},
    {"", "for(sleep(1); 1 == 1; sleep(2)) sleep(3); sleep(1), sleep(2);", ""},
    {"int x\n", "x = sleep(1);",
     "error Stage2::ExpressionVisitor (5,6): value expected, but expression has result type 'void'\n"},
    {"", "max(sleep(1), 2);",
     "error Stage2::ExpressionVisitor (4,6): value expected, but expression has result type 'void'\n"},
    {"", "-sleep(1);",
     "error Stage2::ExpressionVisitor (4,3): value expected, but expression has result type 'void'\n"},
    {"", "1 + sleep(1);",
     "error Stage2::ExpressionVisitor (4,6): value expected, but expression has result type 'void'\n"},
    {"", "if(!sleep(1)) ;",
     "error Stage2::ExpressionVisitor (4,6): value expected, but expression has result type 'void'\n"
     "warning Stage2::ExpressionVisitor (4,5): boolean expression expected\n"},
    // Operators.
    {"", "!1;", "warning Stage2::ExpressionVisitor (4,2): boolean expression expected\n"},
    {"", "1 && 2.5;",
     "warning Stage2::ExpressionVisitor (4,2): boolean expression expected\n"
     "warning Stage2::ExpressionVisitor (4,7): boolean expression expected\n"},
    // A string literal's location is that of its closing quote.
    {"", "(1 == 1) || \"a\";", "warning Stage2::ExpressionVisitor (4,16): boolean expression expected\n"},
    // Variables.
    {"", "x = startup;", "warning Stage2::LvalueVisitor (4,2): symbol 'x' used without being defined\n"},
    {"", "y = 1; y = 2; z = y;",
     "warning Stage2::LvalueVisitor (4,2): symbol 'y' used without being defined\n"
     "warning Stage2::LvalueVisitor (4,16): symbol 'z' used without being defined\n"},
    {"", "getparam(q); getparam(Q);",
     "warning Stage2::ExpressionVisitor (4,11): symbol 'q' used without being defined\n"},
    {"", "q = a[1];",
     "warning Stage2::LvalueVisitor (4,2): symbol 'q' used without being defined\n"
     "error Stage2::ExpressionVisitor (4,6): undefined array base 'a'\n"},
    {"int a\n", "a[2] = a[1] + b[0];", "error Stage2::ExpressionVisitor (5,16): undefined array base 'b'\n"},
    {"", "a[1] = 2;", "warning Stage2::LvalueVisitor (4,2): symbol 'a' used without being defined\n"},
    {"", "a[sleep(1)] = 2;",
     "warning Stage2::LvalueVisitor (4,2): symbol 'a' used without being defined\n"
     "error Stage2::LvalueVisitor (4,4): value expected, but expression has result type 'void'\n"},
    {"int a\n", "a[1] = a[sleep(1)];",
     "error Stage2::ExpressionVisitor (5,11): value expected, but expression has result type 'void'\n"},
    // Assignment targets.
    {"", "1 = 2;", "error Stage2::LvalueVisitor (4,2): assignment target is not an L-value\n"},
    {"", "rand() = 2;", "error Stage2::LvalueVisitor (4,2): assignment target is not an L-value\n"},
    {"", "(a + b) = 2;", "error Stage2::LvalueVisitor (4,3): assignment target is not an L-value\n"},
    {"", "-a = 2;", "error Stage2::LvalueVisitor (4,2): assignment target is not an L-value\n"},
    {"", "(a) = 2;", "warning Stage2::LvalueVisitor (4,3): symbol 'a' used without being defined\n"},
    {"int x\nint y\n", "x = y = 0;", ""},
    // Verbs.
    {"", "max(1);", "error Stage2::ExpressionVisitor (4,2): verb 'max' expects 2 arguments, found 1\n"},
    {"", "max(q, r, s);", "error Stage2::ExpressionVisitor (4,2): verb 'max' expects 2 arguments, found 3\n"},
    {"", "nosuch(q);", "error Stage2::ExpressionVisitor (4,2): unknown verb 'nosuch'\n"},
    {"", "MAX(1, 2); Sleep(1.0); setPos(1, '1 2 3');", ""},
    {"", "getthingpos(sleep(1), 2);",
     "error Stage2::ExpressionVisitor (4,2): verb 'getthingpos' expects 1 arguments, found 2\n"},
};

} // namespace

// The rows also fix what is not reported. A name used without a declaration is warned about once,
// since its first use declares it: y = 1; y = 2; gives one warning. A wrong argument count hides
// errors inside the arguments, so getthingpos(sleep(1), 2) reports the count and not the void
// value. A condition that reports a void value gets no further warning about a missing boolean.
TEST(semantic_analysis, reports_exactly_these_diagnostics) {
    for (auto const& c : diagnostic_cases) {
        staged_compile result;
        // cog_file takes the code first and the declarations second, the reverse of the order in a
        // row.
        run_stages(cog_file(c.code, c.symbols), result, last_stage::analysis);
        // Analysis must be reached even for input with errors, otherwise the diagnostics would
        // come from an earlier stage. A failure here ends the test, so later rows do not run.
        ASSERT_EQ(result.reached, last_stage::analysis)
            << c.symbols << c.code << diagnostics_of(result.report);
        // The order counts too: where label 'a' is defined again inside an if, the LabelVisitor
        // error precedes the CodeVisitor warning for the same position.
        EXPECT_EQ(diagnostics_of(result.report), c.diagnostics) << "symbols:\n"
                                                                << c.symbols << "code:\n"
                                                                << c.code;
    }
}

namespace {

// The symbol table after analysis, expecting no error.
struct analysed : staged_compile {
    // Being a staged_compile itself, the object passes *this to run_stages, and tests can reach
    // report and compiled directly. The declarations come first here because most uses have no
    // code.
    explicit analysed(std::string const& symbols, std::string const& code = "") {
        run_stages(cog_file(code, symbols), *this, last_stage::analysis);
        // Warnings are let through, which the test with a redeclared name needs. EXPECT is used
        // because the ASSERT macros return from the function and cannot stand in a constructor.
        EXPECT_EQ(report.get_error_count(), 0u) << diagnostics_of(report);
    }

    // The table holds lower-cased names, so a symbol declared as T is looked up as "t".
    symbols::symbol const& operator[](std::string const& name) const {
        return compiled.symbols.get_symbol(name);
    }
};

} // namespace

// Covers each declaration with a value first, then those without one, where the type alone decides
// what the symbol starts with.
TEST(semantic_analysis, declarations_take_their_values_by_type) {
    analysed const a("int i=1.9\nint n=-2.9\nfloat f=3\nflex g=0.25\nsound s=door.wav\nTEMPLATE T=Thing\n"
                     "keyframe k\nint plain\nfloat pf\nvector v\nthing th\nstring str\n");
    EXPECT_EQ(a["i"].default_value.get_type(), vm::type::integer);
    // A float given to an int drops its fraction toward zero: 1.9 becomes 1 and -2.9 becomes -2,
    // where rounding down would give -3.
    EXPECT_EQ(static_cast<int>(a["i"].default_value), 1);
    EXPECT_EQ(static_cast<int>(a["n"].default_value), -2);
    // The 3 is written as an integer, but the declared type decides the kind of the value that is
    // kept.
    EXPECT_EQ(a["f"].default_value.get_type(), vm::type::floating);
    EXPECT_EQ(static_cast<float>(a["f"].default_value), 3.0f);
    EXPECT_EQ(static_cast<float>(a["g"].default_value), 0.25f);
    // A resource such as a sound keeps its file name as a string; nothing here turns it into a
    // number.
    EXPECT_EQ(a["s"].default_value.get_type(), vm::type::string);
    EXPECT_STREQ(static_cast<char const*>(a["s"].default_value), "door.wav");
    // Type keywords are matched without regard to case, while the value "Thing" keeps its capital.
    EXPECT_EQ(a["t"].type, symbol_type::thing_template);
    EXPECT_STREQ(static_cast<char const*>(a["t"].default_value), "Thing");
    // Without a value, a keyframe, thing or string holds kind none, whereas int, float and vector
    // start with a value of their own kind.
    EXPECT_EQ(a["k"].default_value.get_type(), vm::type::none);
    EXPECT_EQ(a["plain"].default_value.get_type(), vm::type::integer);
    EXPECT_EQ(a["pf"].default_value.get_type(), vm::type::floating);
    EXPECT_EQ(static_cast<float>(a["pf"].default_value), 0.0f);
    EXPECT_EQ(a["v"].default_value.get_type(), vm::type::vector);
    EXPECT_EQ(a["th"].default_value.get_type(), vm::type::none);
    EXPECT_EQ(a["str"].default_value.get_type(), vm::type::none);
}

// The fallback is integer 0 whatever the declared type. That differs from a declaration without a
// value: a plain thing or string holds none and a plain vector holds a vector.
TEST(semantic_analysis, a_refused_value_leaves_integer_zero) {
    for (char const* declaration :
         {"thing x=5\n", "string x=abc\n", "int x=abc\n", "sound x=2\n", "vector x=1\n"}) {
        // Compiled without the analysed fixture, which would fail on the errors that refused
        // values report.
        staged_compile result;
        run_stages(cog_file("", declaration), result, last_stage::analysis);
        auto const& x = result.compiled.symbols.get_symbol("x");
        EXPECT_EQ(x.default_value.get_type(), vm::type::integer) << declaration;
        EXPECT_EQ(static_cast<int>(x.default_value), 0) << declaration;
    }
}

TEST(semantic_analysis, float_defaults_out_of_the_integer_range_saturate) {
    // The scanner hands over 1e30 and -1e30 as floats; an "int" keeps the
    // nearest 32-bit integer, as the value conversion does.
    analysed const a("int big=1e30\nint small=-1e30\nint edge=2147483520.0\n");
    EXPECT_EQ(static_cast<int>(a["big"].default_value), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(static_cast<int>(a["small"].default_value), -2147483647 - 1);
    // 2147483520 is 2^31 - 128, the largest float below 2^31, so it converts exactly and must not
    // be pulled up to the limit.
    EXPECT_EQ(static_cast<int>(a["edge"].default_value), 2147483520);
}

// Each field is checked both where an extension sets it and where the symbol keeps the default of
// its type.
TEST(semantic_analysis, extensions_set_the_symbol_fields) {
    analysed const a("surface s mask=2\nsurface plain\nthing t linkid=7 nolink desc=door\nint i\n"
                     "int m mask=3\nsector c local desc=1.5\ncog g desc=7 nolink\nthing u LOCAL Linkid=-1\n");
    EXPECT_EQ(a["s"].mask, 2);
    // The default mask depends on the type: 0x400 for a surface, 0x404 for a thing and -1 for an
    // int.
    EXPECT_EQ(a["plain"].mask, 0x400);
    EXPECT_EQ(a["t"].mask, 0x404);
    EXPECT_EQ(a["t"].linkid, 7);
    EXPECT_TRUE(a["t"].nolink);
    EXPECT_FALSE(a["t"].local);
    EXPECT_EQ(a["t"].desc, "door");
    EXPECT_EQ(a["i"].mask, -1);
    EXPECT_EQ(a["i"].linkid, 0);
    // An int does not accept mask and gets a warning for it, yet the value is still stored.
    EXPECT_EQ(a["m"].mask, 3);
    EXPECT_TRUE(a["c"].local);
    // A desc is kept as text even when written as a number: the float 1.5 gets six decimals, the
    // integer 7 stays "7".
    EXPECT_EQ(a["c"].desc, "1.500000");
    EXPECT_EQ(a["g"].desc, "7");
    EXPECT_TRUE(a["g"].nolink);
    // Extension names are matched without regard to case, and a linkid may be negative.
    EXPECT_TRUE(a["u"].local);
    EXPECT_EQ(a["u"].linkid, -1);
}

// A refused extension leaves the field as if it had not been written. The errors are expected, so
// the result is compiled without the analysed fixture.
TEST(semantic_analysis, a_refused_extension_value_sets_nothing) {
    staged_compile result;
    run_stages(cog_file("", "int x local=1\nthing t linkid=1.5 mask=abc\n"), result, last_stage::analysis);
    // A flag takes no value, so local=1 is an error and does not switch the flag on.
    EXPECT_FALSE(result.compiled.symbols.get_symbol("x").local);
    // The 1.5 is not cut down to 1: a linkid must be an integer, unlike the default of an int,
    // which accepts 1.9.
    EXPECT_EQ(result.compiled.symbols.get_symbol("t").linkid, 0);
    // The default mask of a thing, which mask=abc must not disturb.
    EXPECT_EQ(result.compiled.symbols.get_symbol("t").mask, 0x404);
}

TEST(semantic_analysis, names_are_lower_cased_and_redeclarations_take_an_extra_index) {
    // DOOR and PLAYER match declared symbols once lower-cased, so NEWVAR is the one name that the
    // code adds.
    analysed const a("INT Door=1\nfloat door=2.0\nThing Player\n", "DOOR = 3; NEWVAR = PLAYER;");
    auto const& table = a.compiled.symbols;
    // Two entries for door, one for player and one for newvar: a redeclaration adds an entry and
    // does not replace the first.
    ASSERT_EQ(table.size(), 4u);
    // The name leads to the first declaration. The second one, with its own type, can be reached
    // by index 1 but not by name.
    EXPECT_EQ(table.get_symbol_index("door"), 0u);
    EXPECT_EQ(table.get_symbol(1u).type, symbol_type::floating);
    EXPECT_EQ(table.get_symbol(1u).name, "door");
    EXPECT_EQ(table.get_symbol_index("player"), 2u);
    // The implicit symbol comes after the declared ones: a local, unlinked int.
    auto const& implicit = table.get_symbol(3u);
    EXPECT_EQ(implicit.name, "newvar");
    EXPECT_EQ(implicit.type, symbol_type::integer);
    // Both flags are set although no extension was written; a declared int has them only when it
    // asks for them.
    EXPECT_TRUE(implicit.local);
    EXPECT_TRUE(implicit.nolink);
    // The lookup does not lower-case its argument, so callers must pass the name in lower case.
    EXPECT_FALSE(table.is_symbol_defined("Door"));
}

// An assignment visits its target before its value, so b = c adds b at 0 and c at 1. The second
// statement adds only a at 2, as b is known by then, and a verb argument declares its name as
// well, giving d at 3. Changing the visiting order would renumber the symbols.
TEST(semantic_analysis, implicit_symbols_follow_the_order_of_first_use) {
    analysed const a("", "b = c; a[1] = b; getparam(d);");
    auto const& table = a.compiled.symbols;
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table.get_symbol(0u).name, "b");
    EXPECT_EQ(table.get_symbol(1u).name, "c");
    EXPECT_EQ(table.get_symbol(2u).name, "a");
    // A name first used as an array base becomes a plain integer symbol, like other implicit ones.
    EXPECT_EQ(table.get_symbol(2u).type, symbol_type::integer);
    EXPECT_EQ(table.get_symbol(3u).name, "d");
}

// Reading startup or activated yields a constant, so neither enters the table. Assigning to such a
// name would declare a symbol for it.
TEST(semantic_analysis, a_message_name_reads_as_its_constant_and_declares_nothing) {
    analysed const a("", "x = startup + activated;");
    // The one entry is x, declared by being assigned to.
    EXPECT_EQ(a.compiled.symbols.size(), 1u);
    EXPECT_FALSE(a.compiled.symbols.is_symbol_defined("startup"));
}
