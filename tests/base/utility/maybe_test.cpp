/*
 * Checks an optional value in its general form and in the form for pointers. Both report emptiness
 * through has_value and a conversion to bool, and both throw when an absent value is asked for.
 */
#include "base/exception.hpp"
#include "base/math/vector.hpp"
#include "base/utility/maybe.hpp"

#include <gtest/gtest.h>

using tolm::utility::maybe;

namespace {

TEST(maybe, is_empty_by_default_and_refuses_to_give_what_it_lacks) {
    maybe<tolm::math::vector<3, float>> const nothing;
    EXPECT_FALSE(nothing.has_value());
    EXPECT_FALSE(nothing);
    EXPECT_THROW(nothing.get_value(), tolm::exception);

    maybe<int*> const no_pointer;
    EXPECT_FALSE(no_pointer.has_value());
    EXPECT_THROW(no_pointer.get_value(), tolm::exception);
}

TEST(maybe, holds_a_value) {
    maybe<tolm::math::vector<3, float>> hit = tolm::math::vector<3, float>(1, 2, 3);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit.get_value(), (tolm::math::vector<3, float>(1, 2, 3)));
    hit.get_value().x() = 5;
    EXPECT_EQ(hit.get_value().x(), 5.0f);

    maybe<int> zero = 0;
    EXPECT_TRUE(zero); // a zero value is still a value
}

TEST(maybe, of_a_pointer_is_the_pointer_itself) {
    // There is no room for a separate flag, so null itself has to mean empty. A maybe of a pointer
    // therefore cannot hold null as a value.
    static_assert(sizeof(maybe<int*>) == sizeof(int*));
    int target = 7;
    maybe<int*> some = &target;
    EXPECT_TRUE(some);
    EXPECT_EQ(some.get_value(), &target);
    maybe<int*> const null = nullptr;
    EXPECT_FALSE(null);
}

} // namespace
