#pragma once

#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "cog/verbs/exception.hpp"
#include "cog/vm/type.hpp"
#include "cog/vm/value.hpp"

#include <array>
#include <cstddef>
#include <stack>
#include <tuple>
#include <type_traits>

// What the verb adaptors need to know of the function objects they wrap:
// parameter types, the result kind and the argument conversions.
namespace tolm::cog::verbs::detail {

template <typename Fn>
struct function_traits : function_traits<decltype(&Fn::operator())> {};

template <typename R, typename... A>
struct function_traits<R(A...)> {
    using result = R;
    using parameters = std::tuple<A...>;
};

template <typename R, typename... A>
struct function_traits<R (*)(A...)> : function_traits<R(A...)> {};

template <typename R, typename... A>
struct function_traits<R (*)(A...) noexcept> : function_traits<R(A...)> {};

template <typename C, typename R, typename... A>
struct function_traits<R (C::*)(A...) const> : function_traits<R(A...)> {};

template <typename C, typename R, typename... A>
struct function_traits<R (C::*)(A...) const noexcept> : function_traits<R(A...)> {};

template <typename Fn>
using parameters_of = typename function_traits<Fn>::parameters;

template <typename Ret>
constexpr vm::type result_type_of() {
    if constexpr (std::is_void_v<Ret>) {
        return vm::type::none;
    } else if constexpr (std::is_same_v<Ret, int> || std::is_same_v<Ret, utility::entity_id>) {
        return vm::type::integer;
    } else if constexpr (std::is_same_v<Ret, float>) {
        return vm::type::floating;
    } else if constexpr (std::is_same_v<Ret, bool>) {
        return vm::type::boolean;
    } else if constexpr (std::is_same_v<Ret, math::vector<3u, float>>) {
        return vm::type::vector;
    } else {
        static_assert(std::is_same_v<Ret, vm::value>, "a verb returns void, int, entity_id, float, bool, a "
                                                      "vector or a value");
        return vm::type::dynamic;
    }
}

template <typename T>
constexpr bool is_argument_type =
    std::is_same_v<T, int> || std::is_same_v<T, utility::entity_id> || std::is_same_v<T, float> ||
    std::is_same_v<T, bool> || std::is_same_v<T, char const*> || std::is_same_v<T, math::vector<3u, float>> ||
    std::is_same_v<T, vm::value>;

// A parameter of type P receives the value converted by the value's own
// conversions; a value parameter receives it unchanged.
template <typename P>
std::remove_cvref_t<P> convert_argument(vm::value const& v) {
    using T = std::remove_cvref_t<P>;
    static_assert(is_argument_type<T>, "a verb parameter is an int, entity_id, float, bool, char const*, a "
                                       "vector or a value");
    if constexpr (std::is_same_v<T, vm::value>) {
        return v;
    } else {
        return static_cast<T>(v);
    }
}

// Takes the last Argc values off the stack, the top one as the last
// argument. A stack holding fewer is refused before anything is taken.
template <unsigned int Argc>
std::array<vm::value, Argc> pop_arguments(std::stack<vm::value>& stack) {
    if (stack.size() < Argc) {
        throw verb_exception();
    }
    std::array<vm::value, Argc> arguments;
    for (std::size_t i = Argc; i > 0; --i) {
        arguments[i - 1] = stack.top();
        stack.pop();
    }
    return arguments;
}

// Calls and wraps the result: a void function gives the void value.
template <typename Ret, typename Call>
vm::value wrap_result(Call&& call) {
    if constexpr (std::is_void_v<Ret>) {
        call();
        return vm::value();
    } else {
        return vm::value(static_cast<Ret>(call()));
    }
}

} // namespace tolm::cog::verbs::detail
