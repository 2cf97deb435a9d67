#pragma once

#include "base/exception.hpp"

namespace tolm::cog::verbs {

// Errors of the verb table and of verb calls.
class verb_exception : public tolm::exception {};

// No verb is registered under the name or id asked for.
class undefined_verb_exception : public verb_exception {};

// A second verb was registered under a name already taken.
class verb_redefinition_exception : public verb_exception {};

} // namespace tolm::cog::verbs
