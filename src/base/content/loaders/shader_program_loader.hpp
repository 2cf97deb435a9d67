#pragma once

#include "base/content/loader.hpp"

#include <vector>

namespace tolm::content::loaders {

// Compiles one GLSL source file as a stage of the given GL shader type
// (GL_VERTEX_SHADER or GL_FRAGMENT_SHADER).
class shader_program_loader : public loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    explicit shader_program_loader(unsigned int type) : type(type) {}

    std::unique_ptr<asset> deserialize(boost::filesystem::path const& filename, io::read_only_file& file,
                                       content_manager& manager, diagnostics::report& report) override;

private:
    unsigned int type;
};

} // namespace tolm::content::loaders
