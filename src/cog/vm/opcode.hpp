#pragma once

#include <cstdint>

namespace tolm::cog::vm {

// The bytecode's instructions. An instruction is its opcode byte followed by
// its operand: a u32 (little-endian) for the symbol, address and verb
// operands, the 16-byte value image for `constant`, nothing for the rest.
enum class opcode : std::uint8_t {
    nop = 0,
    copy = 1,
    constant = 2, // value
    load = 3,     // u32 symbol index
    loadi = 4,    // u32 symbol index
    store = 5,    // u32 symbol index
    storei = 6,   // u32 symbol index
    jmp = 7,      // u32 address
    jal = 8,      // u32 address
    bt = 9,       // u32 address
    bf = 10,      // u32 address
    call = 11,    // u32 verb id
    callv = 12,   // u32 verb id
    ret = 13,
    neg = 14,
    add = 15,
    sub = 16,
    mul = 17,
    div = 18,
    mod = 19,
    band = 20,
    bor = 21,
    bxor = 22,
    lnot = 23,
    land = 24,
    lor = 25,
    cgt = 26,
    cgeq = 27,
    clt = 28,
    cleq = 29,
    ceq = 30,
    cneq = 31
};

// Opcodes above this one are skipped by the virtual machine.
constexpr opcode last_opcode = opcode::cneq;

} // namespace tolm::cog::vm
