#pragma once

#include "base/exception.hpp"

namespace tolm::content {

// Requests that a content manager refuses.
class content_exception : public tolm::exception {};

// An asset id that the manager did not hand out.
class asset_id_exception : public content_exception {};
// A stored asset asked for as a type it is not.
class asset_type_exception : public content_exception {};

} // namespace tolm::content
