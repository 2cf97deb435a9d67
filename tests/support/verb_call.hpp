#pragma once

#include "cog/verbs/verb_table.hpp"
#include "cog/vm/value.hpp"

#include <gtest/gtest.h>

#include <stack>
#include <string>
#include <vector>

namespace tolm::test {

// Calls a verb of the table with the arguments, as a script would; the verb
// must take every argument off the stack.
inline cog::vm::value call_verb(cog::verbs::verb_table const& verbs, std::string const& name,
                                std::vector<cog::vm::value> const& arguments) {
    std::stack<cog::vm::value> stack;
    for (auto const& a : arguments) {
        stack.push(a);
    }
    cog::vm::value const result = verbs.get_verb(verbs.get_verb(name)).invoke(stack, nullptr);
    EXPECT_TRUE(stack.empty()) << name;
    return result;
}

} // namespace tolm::test
