// Compiles arbitrary bytes as a COG script against a small verb table. A
// compile either throws the file corrupt exception or yields bytecode that
// keeps every promise the virtual machine relies on.
#include "base/diagnostics/stored_report.hpp"
#include "base/io/exception.hpp"
#include "base/io/memory_file.hpp"
#include "cog/compiler.hpp"
#include "cog/vm/code_buffer.hpp"
#include "cog/vm/opcode.hpp"

#include <cstddef>
#include <cstdint>

using namespace tolm::cog;

namespace {

// The initialiser of the static flag fills the table once, on the first call, so later runs reuse
// it without adding the verbs again. The verbs vary in result type, including none, and take zero
// to two arguments.
verbs::verb_table& fuzz_verbs() {
    static verbs::verb_table table;
    static bool const filled = [] {
        table.add_verb<void, 1>("sleep", [](float) {});
        table.add_verb<float, 0>("rand", [] { return 0.5f; });
        table.add_verb<int, 1>("getparam", [](int n) { return n; });
        table.add_verb<bool, 1>("isthingmoving", [](int) { return false; });
        table.add_verb<vm::value, 0>("getvalue", [] { return vm::value(); });
        table.add_verb<void, 2>("setpos", [](int, tolm::math::vector<3u, float>) {});
        return true;
    }();
    (void)filled;
    return table;
}

// Traps instead of using assert, so the checks also hold in builds that define NDEBUG.
void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

// Walks the bytecode instruction by instruction.
void check_bytecode(script const& s, verbs::verb_table const& verbs) {
    std::uint32_t const size = s.code.size();
    // Must come before the first read, which needs at least one byte.
    check(size >= 1);
    vm::code_buffer_read_stream in(s.code);
    auto last = static_cast<vm::opcode>(in.read_u8());
    // The code opens with a ret, so a jump to address 0 returns at once.
    check(last == vm::opcode::ret);
    while (in.tell() < size) {
        auto const op = static_cast<vm::opcode>(in.read_u8());
        last = op;
        // Checked before the switch, because an unknown opcode would fall to the default case and
        // pass as an instruction without operands.
        check(op <= vm::last_opcode);
        switch (op) {
        case vm::opcode::constant:
            in.read_value();
            break;
        case vm::opcode::load:
        case vm::opcode::loadi:
        case vm::opcode::store:
        case vm::opcode::storei:
            // Reading the operand also moves the stream to the next opcode. Leaving it unread
            // would make the walk take operand bytes for instructions.
            check(in.read_u32() < s.symbols.size());
            break;
        case vm::opcode::jmp:
        case vm::opcode::jal:
        case vm::opcode::bt:
        case vm::opcode::bf:
            // Shows that the target lies inside the buffer, but not that an instruction starts
            // there.
            check(in.read_u32() < size);
            break;
        case vm::opcode::call:
            check(in.read_u32() < verbs.size());
            break;
        case vm::opcode::callv: {
            // A verb without a result is only ever called as a statement.
            auto const id = verbs::verb_id(in.read_u32());
            check(verbs.get_verb(id).get_result_type() != vm::type::none);
            break;
        }
        // The remaining opcodes are taken to have no operand, so one that gains an operand needs
        // its own case above.
        default:
            break;
        }
    }
    // Every non-empty code section ends with a ret.
    check(last == vm::opcode::ret);
    // Goes through every slot, including those of messages the script does not handle, so these
    // too must hold an address inside the code. With a code size of 1, only address 0 passes.
    for (unsigned int m = 0; m < vm::jump_table::size; ++m) {
        check(s.jump_table.get(static_cast<message_id>(m)) < size);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    tolm::io::memory_file file;
    file.write(data, static_cast<unsigned int>(size));
    // Back to the start after the write, so that the compiler reads the script from its first
    // byte.
    file.set_position(0);

    compiler const c(fuzz_verbs());
    tolm::diagnostics::stored_report report;
    script out;
    try {
        c.compile("fuzz.cog", file, out, report);
    } catch (tolm::io::file_corrupt_exception const&) {
        // The exception and the report must agree: a refused script has at least one error, a
        // compiled one has none. Exceptions of other types are not caught here and end the run.
        check(report.get_error_count() > 0);
        return 0;
    }
    check(report.get_error_count() == 0);
    check_bytecode(out, fuzz_verbs());
    return 0;
}
