#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>

namespace tolm::utility {

// Hashes an enumeration by its value, for unordered maps keyed by one.
struct enum_hasher {
    template <typename T>
    requires std::is_enum_v<T> std::size_t operator()(T value) const noexcept {
        return std::hash<std::underlying_type_t<T>>()(static_cast<std::underlying_type_t<T>>(value));
    }
};

} // namespace tolm::utility
