// Runs arbitrary bytes as bytecode, from the address the first byte picks
// (modulo the code's size) and then, decoded ahead, from the resume address.
// Every run must end by a ret, a stop or an exception of the machine or verb
// family; one that stops or throws leaves the stack no higher than it found
// it.
#include "cog/verbs/exception.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/code_buffer.hpp"
#include "cog/vm/exception.hpp"
#include "cog/vm/program.hpp"
#include "cog/vm/virtual_machine.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace tolm::cog;

namespace {

// Ids 0 to 4: a void verb of one argument, a verb returning its argument,
// one of three arguments, one that stops the machine (the system pointer),
// and one returning void.
verbs::verb_table& fuzz_verbs() {
    static verbs::verb_table table;
    static bool const filled = [] {
        table.add_verb<void, 1>("take", [](vm::value) {});
        table.add_verb<vm::value, 1>("same", [](vm::value v) { return v; });
        table.add_verb<int, 3>("sum", [](int a, int b, int c) {
            return static_cast<int>(std::uint32_t(a) + std::uint32_t(b) + std::uint32_t(c));
        });
        table.add_verb<void, 0, vm::virtual_machine>("halt", [](vm::virtual_machine& m) { m.stop(); });
        table.add_verb<void, 0>("nothing", [] {});
        return true;
    }();
    (void)filled;
    return table;
}

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size < 2 || size > 65536) {
        return 0;
    }
    vm::code_buffer code;
    code.write(0, data + 1, static_cast<std::uint32_t>(size - 1));
    std::uint32_t const start = data[0] % code.size();

    std::vector<vm::value> heap(8, vm::value(0));
    heap[1] = vm::value(2.5f);
    heap[2] = vm::value("text");
    vm::virtual_machine machine;
    std::array<std::uint32_t, 2> const roots{0, start};
    vm::program const decoded(code, roots);
    for (int run = 0; run < 2; ++run) {
        std::size_t const entry = machine.stack_size();
        bool ended_early = false;
        try {
            if (run == 0) {
                machine.execute(heap, code, start, fuzz_verbs(), &machine);
            } else {
                machine.execute(heap, decoded, machine.get_resume_address(), fuzz_verbs(), &machine);
            }
        } catch (vm::virtual_machine_exception const&) {
            ended_early = true;
        } catch (verbs::verb_exception const&) {
            ended_early = true;
        }
        if (ended_early || !machine.is_running()) {
            check(machine.stack_size() <= entry);
        }
        check(heap.size() == 8);
    }
    return 0;
}
