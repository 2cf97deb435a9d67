/*
 * Puts a byte stream and then a JSON token stream over the file for parse; both are locals, so
 * parse must not keep references to them.
 */
#include "base/content/json_loader.hpp"
#include "base/io/file_input_stream.hpp"

namespace tolm::content {

std::unique_ptr<asset> json_loader::deserialize(boost::filesystem::path const& filename,
                                                io::read_only_file& file, content_manager& manager,
                                                diagnostics::report& report) {
    io::file_input_stream<io::read_only_file> input(file);
    io::json_input_stream stream(input);
    return parse(filename, stream, manager, report);
}

} // namespace tolm::content
