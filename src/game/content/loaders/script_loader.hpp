#pragma once

#include "base/content/loader.hpp"
#include "cog/compiler.hpp"

#include <vector>

namespace tolm::content::loaders {

// Compiles a COG file into an assets::script. Serves one load; the compiler
// must outlive it.
class script_loader : public loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    explicit script_loader(cog::compiler const& compiler);

    // A compile error leaves the compiler's io::file_corrupt_exception.
    std::unique_ptr<asset> deserialize(boost::filesystem::path const& filename, io::read_only_file& file,
                                       content_manager& manager, diagnostics::report& report) override;

private:
    cog::compiler const& compiler;
};

} // namespace tolm::content::loaders
