#pragma once

#include <initializer_list>
#include <type_traits>

namespace tolm::utility {

// The bits of an enumeration whose values are bit masks, held in one integer
// of the enumeration's width.
template <typename T>
requires std::is_enum_v<T>
class flag_set {
public:
    using bits_type = std::underlying_type_t<T>;

    constexpr flag_set() = default;
    constexpr explicit flag_set(bits_type bits) : bits(bits) {}
    constexpr flag_set(T flag) : bits(static_cast<bits_type>(flag)) {}
    constexpr flag_set(std::initializer_list<T> flags) {
        for (T const flag : flags) {
            bits = static_cast<bits_type>(bits | static_cast<bits_type>(flag));
        }
    }

    constexpr bits_type get_bits() const { return bits; }

    constexpr void add(flag_set flags) { bits = static_cast<bits_type>(bits | flags.bits); }
    constexpr void remove(flag_set flags) { bits = static_cast<bits_type>(bits & ~flags.bits); }

    // True when the set and the flags have a bit in common.
    constexpr bool contains(flag_set flags) const { return (bits & flags.bits) != 0; }

    constexpr bool operator==(flag_set const&) const = default;

private:
    bits_type bits = 0;
};

} // namespace tolm::utility
