/*
 * Writes a script's bytecode: an opcode byte, followed for some instructions by a symbol index,
 * verb id, jump address or constant value. A jump may come before its label, so emit_jump writes a
 * zero address and records its position, while label records where names lie. Once the code is
 * complete, backpatch joins the two records and fills in the addresses. It also gives the jump
 * table the addresses of labels that are message names.
 */
#include "cog/ir/code_printer.hpp"

namespace tolm::cog::ir {

// Keeps references to what it is given, so the buffer, tables and jump table must outlive the
// printer.
code_printer::code_printer(vm::code_buffer& code, symbols::symbol_table const& symbols,
                           message_table const& messages, verbs::verb_table const& verbs,
                           vm::jump_table& jump_table)
    : code(code), stream(code), symbols(symbols), verbs(verbs), messages(messages), jump_table(jump_table) {}

// Must run after the last label and jump have been emitted, since it handles just those recorded
// by then.
void code_printer::backpatch() {
    for (auto const& [name, address] : labels) {
        auto const message = messages.find(name);
        if (message != messages.end()) {
            jump_table.set(message->second, address);
        }
    }

    // A second stream over the same buffer, so seeking to old operands does not move the stream
    // that emits code.
    vm::code_buffer_write_stream patch(code);
    for (auto const& [name, position] : fixups) {
        auto const target = labels.find(name);
        patch.seek(position);
        // A name with no recorded label is written as 0, the same as the placeholder.
        patch.write_u32(target == labels.end() ? 0 : target->second);
    }
}

// Discards the text, as bytecode has no place for it.
void code_printer::comment(std::string const&) {}

// Writes no bytes: the name stands for the position of the next instruction.
void code_printer::label(std::string const& name) {
    labels.emplace(name, stream.tell());
}

// An opcode takes one byte, so the enum's values must stay below 256.
void code_printer::emit(vm::opcode op) {
    stream.write_u8(static_cast<std::uint8_t>(op));
}

void code_printer::emit_symbol(vm::opcode op, std::string const& symbol) {
    // Looked up before the opcode is written, so a lookup that throws leaves no opcode without its
    // operand.
    std::uint32_t const index = symbols.get_symbol_index(symbol);
    emit(op);
    stream.write_u32(index);
}

void code_printer::emit_verb(vm::opcode op, std::string const& verb) {
    std::uint32_t const id = verbs.get_verb(verb);
    emit(op);
    stream.write_u32(id);
}

void code_printer::emit_jump(vm::opcode op, std::string const& label) {
    emit(op);
    // The position is taken after the opcode and so points at the address. For a jump at offset
    // 10, the fixup is 11 and the next instruction starts at 15.
    fixups.emplace(label, stream.tell());
    stream.write_u32(0);
}

void code_printer::nop() {
    emit(vm::opcode::nop);
}

void code_printer::copy() {
    emit(vm::opcode::copy);
}

// Unlike the other operands, the value is written by write_value and not as a 32-bit number.
void code_printer::constant(vm::value const& v) {
    emit(vm::opcode::constant);
    stream.write_value(v);
}

void code_printer::load(std::string const& symbol) {
    emit_symbol(vm::opcode::load, symbol);
}

void code_printer::loadi(std::string const& symbol) {
    emit_symbol(vm::opcode::loadi, symbol);
}

void code_printer::store(std::string const& symbol) {
    emit_symbol(vm::opcode::store, symbol);
}

void code_printer::storei(std::string const& symbol) {
    emit_symbol(vm::opcode::storei, symbol);
}

void code_printer::jmp(std::string const& label) {
    emit_jump(vm::opcode::jmp, label);
}

void code_printer::jal(std::string const& label) {
    emit_jump(vm::opcode::jal, label);
}

void code_printer::bt(std::string const& label) {
    emit_jump(vm::opcode::bt, label);
}

void code_printer::bf(std::string const& label) {
    emit_jump(vm::opcode::bf, label);
}

void code_printer::call(std::string const& verb) {
    emit_verb(vm::opcode::call, verb);
}

// Has the same layout as call; just the opcode differs.
void code_printer::callv(std::string const& verb) {
    emit_verb(vm::opcode::callv, verb);
}

// From here to cneq the instructions are a single opcode byte without an operand.
void code_printer::ret() {
    emit(vm::opcode::ret);
}

void code_printer::neg() {
    emit(vm::opcode::neg);
}

void code_printer::add() {
    emit(vm::opcode::add);
}

void code_printer::sub() {
    emit(vm::opcode::sub);
}

void code_printer::mul() {
    emit(vm::opcode::mul);
}

void code_printer::div() {
    emit(vm::opcode::div);
}

void code_printer::mod() {
    emit(vm::opcode::mod);
}

void code_printer::band() {
    emit(vm::opcode::band);
}

void code_printer::bor() {
    emit(vm::opcode::bor);
}

void code_printer::bxor() {
    emit(vm::opcode::bxor);
}

void code_printer::lnot() {
    emit(vm::opcode::lnot);
}

// Adds no branch, so any short-circuit evaluation has to be emitted by the caller with bt or bf.
void code_printer::land() {
    emit(vm::opcode::land);
}

void code_printer::lor() {
    emit(vm::opcode::lor);
}

void code_printer::cgt() {
    emit(vm::opcode::cgt);
}

void code_printer::cgeq() {
    emit(vm::opcode::cgeq);
}

void code_printer::clt() {
    emit(vm::opcode::clt);
}

void code_printer::cleq() {
    emit(vm::opcode::cleq);
}

void code_printer::ceq() {
    emit(vm::opcode::ceq);
}

void code_printer::cneq() {
    emit(vm::opcode::cneq);
}

} // namespace tolm::cog::ir
