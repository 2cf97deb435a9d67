/*
 * Lets scripts call a C++ function that needs nothing but its script arguments. The stack form,
 * invoke, and the direct form, call_in_place, differ only in where the arguments come from; both
 * leave conversion, call and wrapping to apply.
 */
#pragma once

#include "cog/verbs/base_verb.hpp"
#include "cog/verbs/function_traits.hpp"

#include <tuple>
#include <utility>

namespace tolm::cog::verbs {

// Adapts a function object of Argc script parameters returning Ret. The
// system pointer is ignored.
template <typename Ret, unsigned int Argc, typename Fn>
class verb : public base_verb {
public:
    explicit verb(Fn fn) : base_verb(detail::result_type_of<Ret>(), Argc, &call_in_place), fn(std::move(fn)) {
        static_assert(std::tuple_size_v<detail::parameters_of<Fn>> == Argc,
                      "the function takes exactly the verb's arguments");
    }

    vm::value invoke(std::stack<vm::value>& stack, void*) const override {
        // The arguments leave the stack before the function runs, and they stay off it if the
        // function throws.
        auto const arguments = detail::pop_arguments<Argc>(stack);
        return apply(arguments.data(), std::make_index_sequence<Argc>());
    }

private:
    static void call_in_place(base_verb const& self, vm::value const* arguments, vm::value& result, void*) {
        result = static_cast<verb const&>(self).apply(arguments, std::make_index_sequence<Argc>());
    }

    template <std::size_t... I>
    vm::value apply([[maybe_unused]] vm::value const* arguments, std::index_sequence<I...>) const {
        using parameters = detail::parameters_of<Fn>;
        // The result is cast to Ret, whatever the function itself returns: an int 5 under a Ret of
        // bool becomes true.
        return detail::wrap_result<Ret>([&]() -> decltype(auto) {
            return fn(detail::convert_argument<std::tuple_element_t<I, parameters>>(arguments[I])...);
        });
    }

    Fn const fn;
};

} // namespace tolm::cog::verbs
