#pragma once

#include "base/exception.hpp"

#include <utility>

namespace tolm::utility {

// An optional value: the value followed by a flag that tells whether it is
// present. Empty by default; reading an empty one throws tolm::exception.
template <typename T>
class maybe {
public:
    constexpr maybe() = default;
    constexpr maybe(T value) : value(std::move(value)), present(true) {}

    constexpr bool has_value() const { return present; }
    constexpr explicit operator bool() const { return present; }

    constexpr T& get_value() {
        check();
        return value;
    }

    constexpr T const& get_value() const {
        check();
        return value;
    }

private:
    constexpr void check() const {
        if (!present) {
            throw tolm::exception();
        }
    }

    T value{};
    bool present = false;
};

// For a pointer the pointer itself is the whole value; null means nothing.
template <typename T>
class maybe<T*> {
public:
    constexpr maybe() = default;
    constexpr maybe(T* value) : value(value) {}

    constexpr bool has_value() const { return value != nullptr; }
    constexpr explicit operator bool() const { return value != nullptr; }

    constexpr T* get_value() const {
        if (value == nullptr) {
            throw tolm::exception();
        }
        return value;
    }

private:
    T* value = nullptr;
};

} // namespace tolm::utility
