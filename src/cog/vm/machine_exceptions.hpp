#pragma once

#include "cog/vm/exception.hpp"

namespace tolm::cog::vm {

// An instruction took a value from an empty stack.
class stack_underflow_exception : public virtual_machine_exception {};

// The value stack is full (virtual_machine::stack_capacity values).
class stack_overflow_exception : public virtual_machine_exception {};

// A symbol slot, computed or not, outside the running heap.
class heap_index_exception : public virtual_machine_exception {};

// Subroutine calls nested deeper than virtual_machine::max_call_depth, or
// executions (messages sending messages) deeper than
// virtual_machine::max_execution_depth.
class nesting_depth_exception : public virtual_machine_exception {};

// One outermost execution took more than virtual_machine::max_back_jumps
// backward jumps: a script that does not end.
class execution_limit_exception : public virtual_machine_exception {};

} // namespace tolm::cog::vm
