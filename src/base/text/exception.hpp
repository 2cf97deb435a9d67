#pragma once

#include "base/exception.hpp"

namespace tolm::text {

// A checking operation of the tokenizer found something else.
class tokenizer_assertion_exception : public tolm::exception {};

// A token has no numeric value of the requested type.
class invalid_numeric_conversion_exception : public tolm::exception {};

} // namespace tolm::text
