/*
 * Decodes a script's bytecode once, at construction, and then runs handlers from the decoded form
 * against the instance's own heap. call() enters at the address the jump table gives for a
 * message, resume() at an address the caller supplies.
 */
#include "cog/scripts/instance.hpp"

#include <array>

namespace tolm::cog {

namespace {

// Address 0 and the entry of every message.
std::array<std::uint32_t, vm::jump_table::size + 1> roots_of(script const& code) {
    std::array<std::uint32_t, vm::jump_table::size + 1> roots{};
    for (std::size_t m = 0; m < vm::jump_table::size; ++m) {
        // Shifted by one, since roots[0] stays 0: message 1 lands in roots[2].
        roots[m + 1] = code.jump_table.get(static_cast<message_id>(m));
    }
    return roots;
}

} // namespace

instance::instance(script const& code) : code(code), decoded(code.code, roots_of(code)) {}

void instance::call(verbs::verb_table& verbs, vm::virtual_machine& machine, message_id message,
                    void* system) {
    machine.execute(heap, decoded, code.jump_table.get(message), verbs, system);
}

void instance::resume(verbs::verb_table& verbs, vm::virtual_machine& machine, std::uint32_t address,
                      void* system) {
    machine.execute(heap, decoded, address, verbs, system);
}

} // namespace tolm::cog
