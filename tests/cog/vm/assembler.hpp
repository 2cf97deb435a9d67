#pragma once

#include "cog/vm/code_buffer.hpp"
#include "cog/vm/opcode.hpp"
#include "cog/vm/value.hpp"

#include <cstdint>

namespace tolm::cog::testing {

// Writes bytecode by hand, one instruction per call, so that tests can run
// exactly the bytes they name, including ones no compiler emits.
class assembler {
public:
    vm::code_buffer code;

    std::uint32_t here() const { return out.tell(); }

    assembler& op(vm::opcode o) {
        out.write_u8(static_cast<std::uint8_t>(o));
        return *this;
    }

    assembler& op(vm::opcode o, std::uint32_t operand) {
        op(o);
        out.write_u32(operand);
        return *this;
    }

    assembler& constant(vm::value const& v) {
        op(vm::opcode::constant);
        out.write_value(v);
        return *this;
    }

    assembler& byte(std::uint8_t b) {
        out.write_u8(b);
        return *this;
    }

    // An instruction whose address operand is filled in later by patch.
    std::uint32_t forward(vm::opcode o) {
        op(o);
        std::uint32_t const at = here();
        out.write_u32(0);
        return at;
    }

    // Points the operand written by forward at the address.
    void patch(std::uint32_t operand, std::uint32_t address) {
        vm::code_buffer_write_stream fix(code);
        fix.seek(operand);
        fix.write_u32(address);
    }

private:
    vm::code_buffer_write_stream out{code};
};

} // namespace tolm::cog::testing
