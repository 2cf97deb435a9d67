#pragma once

#include "base/io/memory_file.hpp"

#include <memory>
#include <string_view>

namespace tolm::test {

// A memory file holding the bytes, positioned at its start.
inline std::unique_ptr<io::memory_file> memory_file_of(std::string_view bytes) {
    auto file = std::make_unique<io::memory_file>();
    file->write(bytes.data(), static_cast<unsigned int>(bytes.size()));
    file->set_position(0);
    return file;
}

} // namespace tolm::test
