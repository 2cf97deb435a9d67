#pragma once

#include "base/io/input_stream.hpp"
#include "base/io/output_stream.hpp"

namespace tolm::io {

// The process's standard input.
class std_input_stream : public input_stream {
public:
    void read(void* buffer, unsigned int size) override;
    bool at_end() override;
};

// The process's standard output.
class std_output_stream : public output_stream {
public:
    ~std_output_stream() override;
    void write(void const* buffer, unsigned int size) override;
};

} // namespace tolm::io
