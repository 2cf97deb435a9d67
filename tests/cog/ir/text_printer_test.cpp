/*
 * Checks the readable listing that ir::textPrinter writes to a stream, down to tabs and line ends.
 * One test runs through the operations in a row and compares the whole output; the other prints
 * single constants, whose text names the kind of value.
 */
#include "cog/ir/text_printer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace tolm::cog;

TEST(text_printer, writes_one_line_per_operation) {
    std::ostringstream out;
    ir::textPrinter p(out);
    p.comment("header");
    p.label("startup");
    p.load("x");
    p.loadi("a");
    p.store("y");
    p.storei("b");
    p.jmp("L001");
    p.jal("sub");
    p.bt("L002");
    p.bf("B003");
    p.call("sleep");
    p.callv("rand");
    p.nop();
    p.copy();
    p.ret();
    p.neg();
    p.add();
    p.sub();
    p.mul();
    p.div();
    p.mod();
    p.band();
    p.bor();
    p.bxor();
    p.lnot();
    p.land();
    p.lor();
    p.cgt();
    p.cgeq();
    p.clt();
    p.cleq();
    p.ceq();
    p.cneq();
    p.backpatch();
    // Comments and labels start in the first column, operations after two tabs. An operand is
    // wrapped in symbol(), label() or verb() by its role, and its name is printed without a
    // lookup. backpatch() leaves no text behind.
    EXPECT_EQ(out.str(),
              "; header\n"
              "startup:\n"
              "\t\tload symbol(x)\n"
              "\t\tloadi symbol(a)\n"
              "\t\tstore symbol(y)\n"
              "\t\tstorei symbol(b)\n"
              "\t\tjmp label(L001)\n"
              "\t\tjal label(sub)\n"
              "\t\tbt label(L002)\n"
              "\t\tbf label(B003)\n"
              "\t\tcall verb(sleep)\n"
              "\t\tcallv verb(rand)\n"
              "\t\tnop\n\t\tcopy\n\t\tret\n\t\tneg\n\t\tadd\n\t\tsub\n\t\tmul\n\t\tdiv\n\t\tmod\n"
              "\t\tband\n\t\tbor\n\t\tbxor\n\t\tlnot\n\t\tland\n\t\tlor\n\t\tcgt\n\t\tcgeq\n\t\tclt\n"
              "\t\tcleq\n\t\tceq\n\t\tcneq\n");
}

TEST(text_printer, tags_constants_with_their_kind) {
    struct value_case {
        vm::value v;
        char const* text;
    };
    // The edge cases are a default value, which prints as void, negative zero, which keeps its
    // sign, and 0.1f, which prints in short form rather than with all its digits. Booleans must
    // not come out as integers.
    value_case const cases[] = {
        {vm::value(), "void()"},
        {vm::value(-7), "integer(-7)"},
        {vm::value(2.5f), "float(2.5)"},
        {vm::value(0.1f), "float(0.1)"},
        {vm::value(-0.0f), "float(-0)"},
        {vm::value(1e20f), "float(1e+20)"},
        {vm::value(std::nanf("")), "float(nan)"},
        {vm::value(true), "boolean(true)"},
        {vm::value(false), "boolean(false)"},
        {vm::value("a b"), "string(a b)"},
        {vm::value(tolm::math::vector<3u, float>(1.0f, -2.0f, 0.5f)), "vector(1, -2, 0.5)"},
    };
    for (auto const& c : cases) {
        // A fresh stream per case keeps the outputs apart.
        std::ostringstream out;
        ir::textPrinter(out).constant(c.v);
        EXPECT_EQ(out.str(), std::string("\t\tconst ") + c.text + "\n");
    }
}
