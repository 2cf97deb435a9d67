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
    explicit verb(Fn fn) : base_verb(detail::result_type_of<Ret>(), Argc), fn(std::move(fn)) {
        static_assert(std::tuple_size_v<detail::parameters_of<Fn>> == Argc,
                      "the function takes exactly the verb's arguments");
    }

    vm::value invoke(std::stack<vm::value>& stack, void*) const override {
        auto const arguments = detail::pop_arguments<Argc>(stack);
        return call(arguments, std::make_index_sequence<Argc>());
    }

private:
    template <std::size_t... I>
    vm::value call(std::array<vm::value, Argc> const& arguments, std::index_sequence<I...>) const {
        using parameters = detail::parameters_of<Fn>;
        return detail::wrap_result<Ret>([&]() -> decltype(auto) {
            return fn(detail::convert_argument<std::tuple_element_t<I, parameters>>(arguments[I])...);
        });
    }

    Fn const fn;
};

} // namespace tolm::cog::verbs
