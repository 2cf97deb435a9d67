/*
 * Gives each kind of file or JSON failure its own type, so that a handler can catch one kind, or
 * all of them as io_exception.
 */
#pragma once

#include "base/exception.hpp"

namespace tolm::io {

// File errors.
class io_exception : public tolm::exception {};

class file_open_exception : public io_exception {};
class file_create_exception : public io_exception {};
class file_read_exception : public io_exception {};
class file_seek_exception : public io_exception {};
class file_corrupt_exception : public io_exception {};
class file_not_found_exception : public io_exception {};
class json_invalid_format_exception : public io_exception {};

} // namespace tolm::io
