/*
 * Turns the text of a level into an assets::level in two phases. First read_sections picks readers
 * from a table by section name, and they all add to the one level object. Then CheckLevelIndices
 * tests the indices between the lists, and PostprocessLevel follows them without testing again, so
 * these two calls must keep their order.
 */
#include "game/content/loaders/level_loader.hpp"
#include "game/content/assets/level.hpp"
#include "game/content/loaders/level_sections.hpp"
#include "game/content/loaders/section_reader.hpp"

#include <string>
#include <unordered_map>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const level_loader::asset_root_path = {"jkl"};

namespace {

using namespace level_sections;

// A new section needs a reader with the common signature and a row here.
std::unordered_map<std::string, section_reader> const LevelSectionParserMap = {
    {"jk", ParseJKSection},
    {"header", ParseHeaderSection},
    {"materials", ParseMaterialsSection},
    {"georesource", ParseGeoresourceSection},
    {"sectors", ParseSectorsSection},
    {"cogs", ParseCogsSection},
    {"templates", ParseTemplatesSection},
    {"things", ParseThingsSection},
};

} // namespace

level_loader::level_loader(cog::compiler const& compiler) : compiler(compiler) {}

std::unique_ptr<asset> level_loader::parse(text::tokenizer& tokenizer, content_manager& manager,
                                           diagnostics::report& report) {
    auto result = std::make_unique<assets::level>();

    text::token const end = read_sections(
        tokenizer, LevelSectionParserMap, "LevelLoader", report,
        [&](section_reader const& reader) { reader(*result, tokenizer, manager, compiler, report); });

    // Checks of the whole level point at the file itself.
    diagnostics::error_location const level_file(
        end.location.filename != nullptr ? *end.location.filename : boost::filesystem::path("unknown"), 0, 0,
        0, 0);
    // If either call throws, the unique_ptr frees the level and the caller gets none.
    CheckLevelIndices(*result, level_file, report);
    PostprocessLevel(*result, manager, compiler, level_file, report);
    return result;
}

} // namespace tolm::content::loaders
