/*
 * Declares a file whose bytes live in a vector owned by the object, so they vanish with it.
 */
#pragma once

#include "base/io/file.hpp"

#include <cstdint>
#include <vector>

namespace tolm::io {

// A growable file held in memory.
class memory_file : public file {
public:
    memory_file() = default;

    void read(void* buffer, unsigned int size) override;
    void seek(int offset) override;
    void set_position(unsigned int offset) override;
    unsigned int position() override { return current_position; }
    unsigned int size() override { return static_cast<unsigned int>(data.size()); }
    bool at_end() override { return current_position >= data.size(); }
    void write(void const* buffer, unsigned int size) override;

private:
    std::vector<std::uint8_t> data;
    // The index of the next byte to read or overwrite; when it equals the byte count, at_end holds
    // and a write appends.
    unsigned int current_position = 0;
};

} // namespace tolm::io
