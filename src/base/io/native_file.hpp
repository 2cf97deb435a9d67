#pragma once

#include "base/io/file.hpp"

#include <boost/filesystem/path.hpp>
#include <cstdio>
#include <memory>

namespace tolm::io {

// A file of the host file system, through one buffered runtime handle.
class native_file : public file {
public:
    // Opens for binary reading, or creates for binary writing.
    native_file(boost::filesystem::path const& path, bool create = false);
    ~native_file() override;

    native_file(native_file const&) = delete;
    native_file& operator=(native_file const&) = delete;

    void read(void* buffer, unsigned int size) override;
    void seek(int offset) override;
    void set_position(unsigned int offset) override;
    unsigned int position() override;
    unsigned int size() override;
    bool at_end() override;
    void write(void const* buffer, unsigned int size) override;

    // Reopen the handle; report success instead of throwing.
    bool open(boost::filesystem::path const& path);
    bool create(boost::filesystem::path const& path);

private:
    bool reopen(boost::filesystem::path const& path, char const* mode);
    // Whether every byte of the open file has a 32-bit position; rewinds.
    bool addressable();

    std::FILE* file_handle = nullptr;
};

std::unique_ptr<read_only_file> make_native_read_only_file(boost::filesystem::path const& path);
std::unique_ptr<file> make_native_file(boost::filesystem::path const& path);

} // namespace tolm::io
