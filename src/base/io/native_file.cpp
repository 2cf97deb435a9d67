/*
 * Wraps one C stdio handle as a binary file that is either read or newly written. The constructor
 * chooses the mode, both modes go through reopen, and a file opened for reading must also pass
 * addressable. Failing to open, read or seek by an offset throws, while a failed write or close
 * ends the process through check_invariant.
 */
#include "base/io/native_file.hpp"
#include "base/io/exception.hpp"

#include <cstdlib>
#include <iostream>
#include <limits>

namespace tolm::io {

namespace {

// A failed write or close loses data: the program stops rather than go on.
void check_invariant(bool holds, char const* condition) {
    if (!holds) {
        std::cerr << "native_file: invariant failed: " << condition << std::endl;
        std::abort();
    }
}

} // namespace

// A constructor that throws never reaches the destructor, so a file refused for its size is closed
// here before the throw.
native_file::native_file(boost::filesystem::path const& path, bool create_file) {
    if (create_file) {
        if (!create(path)) {
            throw file_create_exception();
        }
    } else if (!open(path)) {
        throw file_open_exception();
    } else if (!addressable()) {
        // Positions and sizes are 32-bit: a larger file is refused, not wrapped.
        check_invariant(std::fclose(file_handle) == 0, "fclose(file_handle) == 0");
        file_handle = nullptr;
        throw file_open_exception();
    }
}

bool native_file::addressable() {
    if (std::fseek(file_handle, 0, SEEK_END) != 0) {
        return false;
    }
    long const end = std::ftell(file_handle);
    std::rewind(file_handle);
    // ftell gives -1 on failure; testing the sign first keeps the cast from turning that into a
    // huge size.
    return end >= 0 && static_cast<unsigned long>(end) <= std::numeric_limits<unsigned int>::max();
}

native_file::~native_file() {
    if (file_handle) {
        check_invariant(std::fclose(file_handle) == 0, "fclose(file_handle) == 0");
    }
}

// The old file is closed even when the new one can't be opened; the handle is then null, which the
// destructor skips.
bool native_file::reopen(boost::filesystem::path const& path, char const* mode) {
    if (file_handle) {
        check_invariant(std::fclose(file_handle) == 0, "fclose(file_handle) == 0");
    }
    file_handle = std::fopen(path.c_str(), mode);
    return file_handle != nullptr;
}

bool native_file::open(boost::filesystem::path const& path) {
    return reopen(path, "rb");
}

bool native_file::create(boost::filesystem::path const& path) {
    // An existing file is emptied, and the handle can't be read from.
    return reopen(path, "wb");
}

void native_file::read(void* buffer, unsigned int size) {
    // Items of one byte make the result a byte count: asking for 10 with 4 left returns 4 and
    // throws.
    if (std::fread(buffer, 1U, size, file_handle) != size) {
        throw file_read_exception();
    }
}

void native_file::seek(int offset) {
    if (std::fseek(file_handle, offset, SEEK_CUR) != 0) {
        throw file_seek_exception();
    }
}

void native_file::set_position(unsigned int offset) {
    std::fseek(file_handle, static_cast<long>(offset), SEEK_SET);
}

unsigned int native_file::position() {
    return static_cast<unsigned int>(std::ftell(file_handle));
}

// Measures by moving to the end, then restores the position the caller had.
unsigned int native_file::size() {
    long const here = std::ftell(file_handle);
    std::fseek(file_handle, 0, SEEK_END);
    long const end = std::ftell(file_handle);
    std::fseek(file_handle, here, SEEK_SET);
    return static_cast<unsigned int>(end);
}

bool native_file::at_end() {
    // Turns true only once a read has tried to pass the end; a successful seek clears it again.
    return std::feof(file_handle) != 0;
}

void native_file::write(void const* buffer, unsigned int size) {
    check_invariant(std::fwrite(buffer, 1U, size, file_handle) == size,
                    "fwrite(buffer, 1U, length, file_handle) == length");
}

std::unique_ptr<read_only_file> make_native_read_only_file(boost::filesystem::path const& path) {
    return std::make_unique<native_file>(path, false);
}

std::unique_ptr<file> make_native_file(boost::filesystem::path const& path) {
    return std::make_unique<native_file>(path, true);
}

} // namespace tolm::io
