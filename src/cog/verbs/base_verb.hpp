#pragma once

#include "cog/vm/type.hpp"
#include "cog/vm/value.hpp"

#include <stack>

namespace tolm::cog::verbs {

// A function offered to scripts. It takes its arguments off the script's
// value stack, the last argument on top, and returns its result as a value.
class base_verb {
public:
    base_verb(vm::type result_type, unsigned int argument_count)
        : argument_count(argument_count), result_type(result_type) {}
    virtual ~base_verb() = default;

    base_verb(base_verb const&) = delete;
    base_verb& operator=(base_verb const&) = delete;

    // The system pointer is the running script presenter, or whatever the
    // caller passes for verbs that do not need one.
    virtual vm::value invoke(std::stack<vm::value>& stack, void* system) const = 0;

    unsigned int get_argument_count() const { return argument_count; }
    vm::type get_result_type() const { return result_type; }

private:
    unsigned int const argument_count;
    vm::type const result_type;
};

} // namespace tolm::cog::verbs
