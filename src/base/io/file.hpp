#pragma once

#include "base/io/read_only_file.hpp"

namespace tolm::io {

// A random-access file that is read and written.
class file : public read_only_file {
public:
    virtual void write(void const* buffer, unsigned int size) = 0;
};

} // namespace tolm::io
