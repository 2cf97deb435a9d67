#pragma once

#include "cog/ir/printer.hpp"
#include "cog/message_table.hpp"
#include "cog/symbols/symbol_table.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/code_buffer.hpp"
#include "cog/vm/jump_table.hpp"
#include "cog/vm/opcode.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace tolm::cog::ir {

// Writes the bytecode of one script into its code buffer, resolves labels to
// addresses and enters every label named after a message into the jump
// table. A symbol or verb name that its table lacks throws that table's
// undefined exception.
class code_printer : public printer {
public:
    code_printer(vm::code_buffer& code, symbols::symbol_table const& symbols, message_table const& messages,
                 verbs::verb_table const& verbs, vm::jump_table& jump_table);

    // Fills the jump table from the labels, then every jump operand with its
    // label's address (0, the leading `ret`, for a label never defined).
    void backpatch() override;
    void comment(std::string const& text) override;
    // A name defined twice keeps its first address.
    void label(std::string const& name) override;

    void nop() override;
    void copy() override;
    void constant(vm::value const& v) override;
    void load(std::string const& symbol) override;
    void loadi(std::string const& symbol) override;
    void store(std::string const& symbol) override;
    void storei(std::string const& symbol) override;
    void jmp(std::string const& label) override;
    void jal(std::string const& label) override;
    void bt(std::string const& label) override;
    void bf(std::string const& label) override;
    void call(std::string const& verb) override;
    void callv(std::string const& verb) override;
    void ret() override;
    void neg() override;
    void add() override;
    void sub() override;
    void mul() override;
    void div() override;
    void mod() override;
    void band() override;
    void bor() override;
    void bxor() override;
    void lnot() override;
    void land() override;
    void lor() override;
    void cgt() override;
    void cgeq() override;
    void clt() override;
    void cleq() override;
    void ceq() override;
    void cneq() override;

private:
    void emit(vm::opcode op);
    void emit_symbol(vm::opcode op, std::string const& symbol);
    void emit_verb(vm::opcode op, std::string const& verb);
    void emit_jump(vm::opcode op, std::string const& label);

    vm::code_buffer& code;
    vm::code_buffer_write_stream stream;
    symbols::symbol_table const& symbols;
    verbs::verb_table const& verbs;
    message_table const& messages;
    vm::jump_table& jump_table;
    // Ordered, so that of two labels naming one message ("activate",
    // "activated") the same one wins every time.
    std::map<std::string, std::uint32_t> labels;
    std::multimap<std::string, std::uint32_t> fixups;
};

} // namespace tolm::cog::ir
