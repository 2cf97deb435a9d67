/*
 * Hands the open file to the compiler it was built with, which writes into the compiled member of
 * a new script asset.
 */
#include "game/content/loaders/script_loader.hpp"
#include "game/content/assets/script.hpp"

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const script_loader::asset_root_path = {"cog"};

script_loader::script_loader(cog::compiler const& compiler) : compiler(compiler) {}

std::unique_ptr<asset> script_loader::deserialize(boost::filesystem::path const& filename,
                                                  io::read_only_file& file, content_manager&,
                                                  diagnostics::report& report) {
    auto result = std::make_unique<assets::script>();
    // If compile throws, the half-filled asset is freed with result and nothing is returned.
    compiler.compile(filename, file, result->compiled, report);
    return result;
}

} // namespace tolm::content::loaders
