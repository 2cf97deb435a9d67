#include "game/content/loaders/level_loader.hpp"
#include "game/content/assets/level.hpp"
#include "game/content/loaders/ascii_case.hpp"
#include "game/content/loaders/level_sections.hpp"

#include <boost/format.hpp>

#include <string>
#include <unordered_map>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const level_loader::asset_root_path = {"jkl"};

namespace {

using namespace level_sections;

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

// Leaves the tokenizer at the name of the next section, or at the end.
void SkipToNextSection(text::tokenizer& tokenizer) {
    text::token token;
    for (;;) {
        tokenizer.get_token(token);
        if (token.type == text::token_type::end_of_file) {
            return;
        }
        if (token.type == text::token_type::identifier && to_lower_ascii(token.value) == "section") {
            tokenizer.assert_punctuator(":");
            return;
        }
    }
}

} // namespace

level_loader::level_loader(cog::compiler const& compiler) : compiler(compiler) {}

std::unique_ptr<asset> level_loader::parse(text::tokenizer& tokenizer, content_manager& manager,
                                           diagnostics::report& report) {
    auto result = std::make_unique<assets::level>();

    text::token name;
    for (;;) {
        SkipToNextSection(tokenizer);
        tokenizer.get_token(name);
        if (name.type == text::token_type::end_of_file) {
            break;
        }

        std::string const key = to_lower_ascii(name.value);
        if (auto it = LevelSectionParserMap.find(key); it != LevelSectionParserMap.end()) {
            it->second(*result, tokenizer, manager, compiler, report);
        } else {
            report.add_warning("LevelLoader", (boost::format("skipping unknown section %s") % key).str(),
                               name.location);
        }
    }

    // Checks of the whole level point at the file itself.
    diagnostics::error_location const level_file(
        name.location.filename != nullptr ? *name.location.filename : boost::filesystem::path("unknown"), 0,
        0, 0, 0);
    CheckLevelIndices(*result, level_file, report);
    PostprocessLevel(*result, manager, compiler, level_file, report);
    return result;
}

} // namespace tolm::content::loaders
