#pragma once

#include "cog/verbs/verb_table.hpp"
#include "cog/vm/code_buffer.hpp"
#include "cog/vm/program.hpp"
#include "cog/vm/value.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stack>
#include <vector>

namespace tolm::cog::vm {

// The stack machine that runs COG bytecode over an instance's heap, one slot
// per symbol. One value stack serves every execution, nested ones included;
// verbs are called by id with the stack and the system pointer.
//
// Bytecode that breaks the machine's limits ends its execution with an
// exception of the virtual_machine_exception family: a pop from an empty
// stack, a push beyond stack_capacity, a heap slot outside the heap, an
// unreadable instruction, subroutines nested beyond max_call_depth,
// executions nested beyond max_execution_depth, and more than
// max_back_jumps backward jumps in one outermost execution. An execution
// that ends by an exception or by a stop leaves the stack no higher than it
// found it.
class virtual_machine {
public:
    static constexpr std::size_t stack_capacity = 16384;
    static constexpr std::size_t max_call_depth = 256;
    static constexpr std::size_t max_execution_depth = 64;
#if defined(TOLM_FUZZING)
    // Fuzzed scripts loop often; a small limit keeps each input quick.
    static constexpr std::uint64_t max_back_jumps = std::uint64_t(1) << 14;
#else
    static constexpr std::uint64_t max_back_jumps = std::uint64_t(1) << 24;
#endif

    virtual_machine();
    ~virtual_machine();

    virtual_machine(virtual_machine const&) = delete;
    virtual_machine& operator=(virtual_machine const&) = delete;

    // Runs the code from the address until a `ret` at this level or a stop.
    // The system pointer goes unchanged to every verb called.
    void execute(std::vector<value>& heap, code_buffer const& code, unsigned int address,
                 verbs::verb_table const& verbs, void* system);
    // The same over decoded code; an address that its roots do not reach is
    // decoded on the spot.
    void execute(std::vector<value>& heap, program const& code, unsigned int address,
                 verbs::verb_table const& verbs, void* system);

    // The address after the operand of the most recent `call`.
    std::uint32_t get_resume_address() const { return resume_address; }
    // Ends the running execution, and every one that encloses it, once the
    // verb that stops returns.
    void stop() { running = false; }
    bool is_running() const { return running; }

    // The number of values on the stack.
    std::size_t stack_size() const { return static_cast<std::size_t>(top - stack.get()); }

private:
    void run(std::vector<value>& heap, step const* entry, verbs::verb_table const& verbs, void* system);
    void interpret(std::vector<value>& heap, step const* s, verbs::verb_table const& verbs, void* system);
    value invoke_through_stack(verbs::base_verb const& verb, void* system);
    void give_back(std::size_t base);

    std::unique_ptr<value[]> stack;
    value* top;
    bool running = false;
    std::uint32_t resume_address = 0;
    // Hands its arguments to a verb that takes them from a standard stack.
    std::stack<value> verb_stack;
    std::size_t execution_depth = 0;
    std::uint64_t back_jumps_left = max_back_jumps;
};

} // namespace tolm::cog::vm
