#pragma once

#include "base/io/input_stream.hpp"

namespace tolm::io {

// A sequential reader over a file it does not own.
template <typename FileT>
class file_input_stream : public input_stream {
public:
    explicit file_input_stream(FileT& file) : file(file) {}

    void read(void* buffer, unsigned int size) override { file.read(buffer, size); }
    bool at_end() override { return file.at_end(); }

private:
    FileT& file;
};

} // namespace tolm::io
