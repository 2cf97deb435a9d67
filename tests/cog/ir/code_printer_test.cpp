/*
 * Drives ir::code_printer call by call and compares the exact bytes and jump table entries it
 * leaves in a script. An operation appends its opcode with any operand behind it. Symbols and
 * verbs are looked up as the call is made, while jump targets and message labels are checked after
 * backpatch(). The label tests emit a ret first, so that labels start at address 1 and an entry of
 * 0 can stand for a label or handler that was never defined.
 */
#include "../compile_fixture.hpp"

#include "cog/compiler.hpp"
#include "cog/ir/code_printer.hpp"
#include "cog/symbols/exception.hpp"
#include "cog/verbs/exception.hpp"
#include "cog/vm/opcode.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace tolm::cog;
using tolm::cog::vm::opcode;
namespace fixture = tolm::cog::testing;

namespace {

// A code printer over a fresh script, with the symbols "a" and "b".
struct printer_fixture : ::testing::Test {
    compiler const tables{fixture::test_verbs()};
    script out;
    // Must stay below tables and out: members are initialised in declaration order, and the
    // printer is built from both.
    ir::code_printer printer{out.code, out.symbols, tables.get_message_ids(), fixture::test_verbs(),
                             out.jump_table};

    // The printer already exists when these symbols are added, yet it has to find them. The order
    // gives "a" index 0 and "b" index 1, which the tests expect as operands.
    printer_fixture() {
        out.symbols.add_symbol("a");
        out.symbols.add_symbol("b");
    }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> all(out.code.size());
        out.code.read(all.data(), 0, out.code.size());
        return all;
    }
};

std::uint8_t op(opcode o) {
    return static_cast<std::uint8_t>(o);
}

} // namespace

TEST_F(printer_fixture, writes_opcodes_with_their_operands) {
    printer.ret();
    printer.load("b");
    printer.storei("a");
    printer.callv("rand");
    printer.call("max");
    printer.add();
    printer.cneq();
    printer.comment("ignored");
    // Operands take four bytes, low byte first: load("b") becomes its opcode followed by 1, 0, 0,
    // 0. Verbs are written as their number, here 1 for "rand" and 8 for "max". The comment adds no
    // bytes.
    EXPECT_EQ(bytes(), (std::vector<std::uint8_t>{op(opcode::ret),
                                                  op(opcode::load),
                                                  1,
                                                  0,
                                                  0,
                                                  0,
                                                  op(opcode::storei),
                                                  0,
                                                  0,
                                                  0,
                                                  0,
                                                  op(opcode::callv),
                                                  1,
                                                  0,
                                                  0,
                                                  0,
                                                  op(opcode::call),
                                                  8,
                                                  0,
                                                  0,
                                                  0,
                                                  op(opcode::add),
                                                  op(opcode::cneq)}));
}

TEST_F(printer_fixture, every_operation_has_its_opcode_number) {
    printer.nop();
    printer.copy();
    printer.constant(vm::value(1));
    printer.load("a");
    printer.loadi("a");
    printer.store("a");
    printer.storei("a");
    // No label "x" exists and backpatch() is not called; the jumps take up their five bytes all
    // the same, which is what this test measures.
    printer.jmp("x");
    printer.jal("x");
    printer.bt("x");
    printer.bf("x");
    printer.call("rand");
    printer.callv("rand");
    printer.ret();
    printer.neg();
    printer.add();
    printer.sub();
    printer.mul();
    printer.div();
    printer.mod();
    printer.band();
    printer.bor();
    printer.bxor();
    printer.lnot();
    printer.land();
    printer.lor();
    printer.cgt();
    printer.cgeq();
    printer.clt();
    printer.cleq();
    printer.ceq();
    printer.cneq();

    auto const all = bytes();
    std::vector<std::uint8_t> opcodes;
    for (std::size_t at = 0; at < all.size();) {
        opcodes.push_back(all[at]);
        std::uint8_t const o = all[at];
        // Hops from opcode to opcode: a constant is 1 + 16 bytes, opcodes 3 to 12 are 1 + 4, the
        // rest a single byte. If one length were wrong, the walk would land on an operand and the
        // list below would no longer match.
        at += o == 2 ? 17 : (o >= 3 && o <= 12) ? 5 : 1;
    }
    std::vector<std::uint8_t> expected;
    for (std::uint8_t i = 0; i <= 31; ++i) {
        expected.push_back(i);
    }
    EXPECT_EQ(opcodes, expected);
    // One constant of 17 bytes, ten operations of 5 and 21 of 1 make 88.
    EXPECT_EQ(all.size(), 17u + 10 * 5 + 21);
}

TEST_F(printer_fixture, backpatch_resolves_forward_backward_and_undefined_labels) {
    printer.ret();         // 0
    printer.label("top");  // 1
    printer.jmp("down");   // 1..5
    printer.bt("top");     // 6..10
    printer.bf("nowhere"); // 11..15
    printer.label("down"); // 16
    printer.ret();
    printer.backpatch();

    auto const all = bytes();
    // An operand starts one byte after its opcode: the jmp at 1 has its target at 2, the bt at 6
    // at 7, and the bf at 11 at 12. The undefined label leaves all four target bytes zero.
    EXPECT_EQ(all[2], 16);
    EXPECT_EQ(all[7], 1);
    EXPECT_EQ(all[12], 0);
    EXPECT_EQ(all[13] | all[14] | all[15], 0);
}

TEST_F(printer_fixture, a_label_defined_twice_keeps_its_first_address) {
    printer.ret();
    printer.label("startup");
    printer.nop();
    printer.label("startup");
    printer.jmp("startup");
    printer.backpatch();
    // The labels stand at 1 and 2 and the jmp at 2, so byte 3 is the low byte of its target.
    EXPECT_EQ(bytes()[3], 1);
    EXPECT_EQ(out.jump_table.get(message_id::startup), 1u);
}

TEST_F(printer_fixture, message_labels_enter_the_jump_table_and_others_do_not) {
    printer.ret();
    printer.label("activated");
    printer.ret();
    printer.label("helper");
    printer.ret();
    printer.label("user7");
    printer.ret();
    printer.backpatch();
    EXPECT_EQ(out.jump_table.get(message_id::activate), 1u);
    EXPECT_EQ(out.jump_table.get(message_id::user7), 3u);
    for (int m = 0; m < 64; ++m) {
        // 1 and 34 are the numbers of activate and user7. "helper" at address 2 must not show up
        // under any number.
        if (m != 1 && m != 34) {
            EXPECT_EQ(out.jump_table.get(static_cast<message_id>(m)), 0u) << m;
        }
    }
}

TEST_F(printer_fixture, of_activate_and_activated_the_same_label_always_wins) {
    printer.ret();
    printer.label("activated");
    printer.ret();
    printer.label("activate");
    printer.ret();
    printer.backpatch();
    // Both names map to one message number and so compete for one entry: address 1 of "activated"
    // stays, address 2 of "activate" is dropped.
    EXPECT_EQ(out.jump_table.get(message_id::activate), 1u);
}

TEST_F(printer_fixture, unknown_symbols_and_verbs_throw_their_tables_exceptions) {
    EXPECT_THROW(printer.load("A"), symbols::undefined_symbol_exception);
    EXPECT_THROW(printer.storei("c"), symbols::undefined_symbol_exception);
    EXPECT_THROW(printer.call("Sleep"), verbs::undefined_verb_exception);
    EXPECT_THROW(printer.callv("nosuchverb"), verbs::undefined_verb_exception);
    // The lookup has to come before the first byte is written, or a failed call would leave a lone
    // opcode in the script.
    EXPECT_EQ(out.code.size(), 0u);
}
