#pragma once

#include "cog/vm/code_buffer.hpp"
#include "cog/vm/step.hpp"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace tolm::cog::vm {

// The decoded form of a code buffer: the steps of every instruction that
// can run when execution starts at one of the root addresses. Decoding
// never fails: an instruction that cannot be read becomes a fault step,
// which throws when (and only when) it runs. The code buffer must outlive
// the program and must not change while it exists.
class program {
public:
    program(code_buffer const& code, std::span<std::uint32_t const> roots);

    program(program const&) = delete;
    program& operator=(program const&) = delete;

    // The step that runs the code at the address, or null when no root
    // reaches it.
    step const* find(std::uint32_t address) const;

    code_buffer const& get_code() const { return *code; }
    std::size_t step_count() const { return steps.size(); }

private:
    code_buffer const* code;
    std::vector<step> steps;
    // Every decoded address with its step, by address.
    std::vector<std::pair<std::uint32_t, step const*>> entries;
};

} // namespace tolm::cog::vm
