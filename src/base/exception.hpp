#pragma once

#include <exception>

namespace tolm {

// Root of the system's exceptions. They carry no message: the class is the
// whole information.
class exception : public std::exception {};

} // namespace tolm
