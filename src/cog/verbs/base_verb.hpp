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

    // Whether call is offered: the verb then takes its arguments where the
    // caller holds them.
    bool calls_in_place() const { return in_place != nullptr; }

    // The same as invoke over a stack that holds the argument count of
    // values from arguments on, the last on top, with the result put in
    // result; the arguments are read before the verb's function runs, and
    // the result is put once it has returned. Only for a verb that calls in
    // place.
    void call(vm::value const* arguments, vm::value& result, void* system) const {
        in_place(*this, arguments, result, system);
    }

    unsigned int get_argument_count() const { return argument_count; }
    vm::type get_result_type() const { return result_type; }

protected:
    using in_place_call = void (*)(base_verb const& self, vm::value const* arguments, vm::value& result,
                                   void* system);

    base_verb(vm::type result_type, unsigned int argument_count, in_place_call in_place)
        : argument_count(argument_count), result_type(result_type), in_place(in_place) {}

private:
    unsigned int const argument_count;
    vm::type const result_type;
    in_place_call const in_place = nullptr;
};

} // namespace tolm::cog::verbs
