#pragma once

#include "base/exception.hpp"

namespace tolm::cog::symbols {

// Errors of the symbol table.
class symbol_exception : public tolm::exception {};

// No symbol has the index or name asked for.
class undefined_symbol_exception : public symbol_exception {};

// A symbol was added under a name already mapped.
class symbol_redefinition_exception : public symbol_exception {};

} // namespace tolm::cog::symbols
