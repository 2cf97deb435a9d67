#pragma once

#include "base/exception.hpp"

namespace tolm::utility {

// Refused requests to a paged pool; each is the caller's error.
class pool_exception : public tolm::exception {};

// The index lies outside the allocated pages ("page num out of bounds").
class page_num_out_of_bounds_exception : public pool_exception {};

// The index names a slot that holds no object (never used, or freed).
class free_slot_exception : public pool_exception {};

// Every index that fits in a signed 32-bit id is taken.
class pool_full_exception : public pool_exception {};

} // namespace tolm::utility
