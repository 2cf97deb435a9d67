/*
 * Lets scripts call a C++ function that also needs the running presenter. There are two ways in:
 * invoke pops the arguments off the stack into an array, while call_in_place reads them where the
 * caller holds them. Both meet in apply, which converts the arguments, adds the presenter and
 * wraps the result.
 */
#pragma once

#include "cog/verbs/base_verb.hpp"
#include "cog/verbs/function_traits.hpp"

#include <tuple>
#include <utility>

namespace tolm::cog::verbs {

// Adapts a function object of Argc script parameters followed by a
// reference to the running presenter, which the system pointer points to.
template <typename Ret, unsigned int Argc, typename Presenter, typename Fn>
class system_verb : public base_verb {
public:
    // Handing call_in_place to the base is what makes calls_in_place true for this verb.
    explicit system_verb(Fn fn)
        : base_verb(detail::result_type_of<Ret>(), Argc, &call_in_place), fn(std::move(fn)) {
        using parameters = detail::parameters_of<Fn>;
        static_assert(std::tuple_size_v<parameters> == Argc + 1,
                      "the function takes the verb's arguments and then the presenter");
        // Parameters count from 0, so index Argc is the last one: with Argc 2, elements 0 and 1
        // are script arguments and element 2 is the presenter.
        static_assert(std::is_same_v<std::tuple_element_t<Argc, parameters>, Presenter&>,
                      "the last parameter is a reference to the presenter");
    }

    vm::value invoke(std::stack<vm::value>& stack, void* system) const override {
        auto const arguments = detail::pop_arguments<Argc>(stack);
        // The cast is unchecked, so the caller must pass a pointer to a live Presenter.
        return apply(arguments.data(), *static_cast<Presenter*>(system), std::make_index_sequence<Argc>());
    }

private:
    static void call_in_place(base_verb const& self, vm::value const* arguments, vm::value& result,
                              void* system) {
        // The downcast holds because only this class's constructor passes this function to the
        // base.
        result = static_cast<system_verb const&>(self).apply(arguments, *static_cast<Presenter*>(system),
                                                             std::make_index_sequence<Argc>());
    }

    template <std::size_t... I>
    vm::value apply([[maybe_unused]] vm::value const* arguments, Presenter& presenter,
                    std::index_sequence<I...>) const {
        using parameters = detail::parameters_of<Fn>;
        return detail::wrap_result<Ret>([&]() -> decltype(auto) {
            return fn(detail::convert_argument<std::tuple_element_t<I, parameters>>(arguments[I])...,
                      presenter);
        });
    }

    // Called as a const object, so a lambda wrapped here cannot be mutable; function_traits
    // likewise matches only const call operators.
    Fn const fn;
};

} // namespace tolm::cog::verbs
