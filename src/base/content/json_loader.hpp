#pragma once

#include "base/content/loader.hpp"
#include "base/io/json_input_stream.hpp"

namespace tolm::content {

// A loader of JSON descriptions: the file reaches parse as a JSON token stream.
class json_loader : public loader {
public:
    std::unique_ptr<asset> deserialize(boost::filesystem::path const& filename, io::read_only_file& file,
                                       content_manager& manager, diagnostics::report& report) override;

    virtual std::unique_ptr<asset> parse(boost::filesystem::path const& filename,
                                         io::json_input_stream& stream, content_manager& manager,
                                         diagnostics::report& report) = 0;
};

} // namespace tolm::content
