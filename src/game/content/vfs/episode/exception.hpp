#pragma once

#include "base/exception.hpp"

namespace tolm::content::vfs::episode {

// No entry of the episode carries the requested line number.
class line_does_not_exist_exception : public tolm::exception {};

} // namespace tolm::content::vfs::episode
