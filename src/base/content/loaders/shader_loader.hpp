#pragma once

#include "base/content/json_loader.hpp"

#include <vector>

namespace tolm::content::loaders {

// Reads a shader description, a JSON object naming its "vertex_program" and
// "fragment_program" stages, and links them into an assets::shader.
class shader_loader : public json_loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    std::unique_ptr<asset> parse(boost::filesystem::path const& filename, io::json_input_stream& stream,
                                 content_manager& manager, diagnostics::report& report) override;
};

} // namespace tolm::content::loaders
