#pragma once

#include "base/text/location.hpp"

namespace tolm::cog::ast {

class visitor;

// The base of every syntax tree node: the span of source it came from. Nodes
// point at their children without owning them; the factory owns them all.
class node {
public:
    text::location location;

    node() = default;
    node(node const&) = delete;
    node& operator=(node const&) = delete;

    // Calls the visitor's operation for the node's own class.
    virtual void accept(visitor& v) = 0;
    virtual ~node() = default;
};

// A value written in the symbols section.
class symbol_field : public node {};

class symbol_extension : public node {};

class expression : public node {};

class statement : public node {};

} // namespace tolm::cog::ast
