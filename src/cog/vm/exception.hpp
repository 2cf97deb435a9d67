#pragma once

#include "base/exception.hpp"

namespace tolm::cog::vm {

// Errors of the virtual machine and of the bytecode it runs.
class virtual_machine_exception : public tolm::exception {};

// A read beyond the logical size of a code buffer, or a write that would
// take it beyond 32-bit addresses.
class code_buffer_overflow_exception : public virtual_machine_exception {
public:
    char const* what() const noexcept override { return "code buffer overflow"; }
};

// A message number at or beyond the size of the jump table.
class jump_table_index_exception : public virtual_machine_exception {};

} // namespace tolm::cog::vm
