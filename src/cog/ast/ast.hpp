#pragma once

// Every node class of the syntax tree.
#include "cog/ast/expressions.hpp"
#include "cog/ast/extensions.hpp"
#include "cog/ast/fields.hpp"
#include "cog/ast/node.hpp"
#include "cog/ast/operators.hpp"
#include "cog/ast/statements.hpp"
#include "cog/ast/symbols.hpp"
#include "cog/ast/translation_unit.hpp"
