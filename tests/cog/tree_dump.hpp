#pragma once

#include "cog/ast/node.hpp"

#include <string>

namespace tolm::cog::testing {

// A one-line prefix form of a syntax tree, for comparing trees in tests:
// "(+ a (* b c))", "(if c s else s)", "{ s s }", "(symbol thing door linkid=1)".
std::string dump(ast::node& n);

} // namespace tolm::cog::testing
