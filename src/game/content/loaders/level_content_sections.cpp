// The sections "materials", "cogs", "templates" and "things".
#include "base/io/exception.hpp"
#include "base/math/rotation.hpp"
#include "game/content/loaders/ascii_case.hpp"
#include "game/content/loaders/level_sections.hpp"
#include "game/content/loaders/read_number.hpp"
#include "game/content/loaders/script_loader.hpp"

#include <boost/format.hpp>

#include <exception>
#include <functional>
#include <string>

namespace tolm::content::loaders::level_sections {

namespace {

// Stage names handed to the report with each error or warning, so that a message tells which
// section's reader raised it.
char const* const materials_stage = "LevelLoader::ParseMaterialsSection";
char const* const cogs_stage = "LevelLoader::ParseCogsSection";
char const* const templates_stage = "LevelLoader::ParseTemplatesSection";
char const* const things_stage = "LevelLoader::ParseThingsSection";

using cog::symbols::symbol_type;

// "world" and the section's word, then the count of entries announced.
unsigned int read_section_count(text::tokenizer& tokenizer, char const* word) {
    tokenizer.assert_identifier("world");
    tokenizer.assert_identifier(word);
    return read_number<unsigned int>(tokenizer);
}

// Reads an entry's number and its ":"; false, with end's location kept, at
// the word end.
bool next_entry(text::tokenizer& tokenizer, text::token& number) {
    // The token goes back to the caller for its location, which the count check uses once the
    // section ends. The entry's number itself is not compared with anything: an entry's place in
    // its list comes from the order of reading.
    tokenizer.get_token(number);
    if (number.type == text::token_type::identifier && to_lower_ascii(number.value) == "end") {
        return false;
    }
    tokenizer.assert_punctuator(":");
    return true;
}

// The announced count serves this check alone. The reading loops run until the word "end", so a
// wrong count costs a warning and loading goes on.
void warn_count(diagnostics::report& report, char const* stage, char const* what, unsigned int expected,
                std::size_t found, text::location const& location) {
    if (found != expected) {
        report.add_warning(
            stage, (boost::format("expected %d %s, found %d entries") % expected % what % found).str(),
            location);
    }
}

// One value per symbol that the level sets: neither local nor a message.
std::vector<cog::vm::value> read_cog_values(assets::level& lev, assets::script const& script,
                                            text::tokenizer& tokenizer) {
    // Values carry no names: the first belongs to the first symbol that passes the filter, and so
    // on. Symbols declared as a message, an integer, a local flex and a thing give two values, the
    // integer and then the thing, so code that pairs them up again must skip the same symbols.
    std::vector<cog::vm::value> values;
    for (auto const& symbol : script.compiled.symbols) {
        if (symbol.local || symbol.type == symbol_type::message) {
            continue;
        }
        switch (symbol.type) {
        case symbol_type::cog:
        case symbol_type::integer:
        case symbol_type::sector:
        case symbol_type::surface:
        case symbol_type::thing:
            values.emplace_back(read_number<int>(tokenizer));
            break;
        case symbol_type::flex:
        case symbol_type::floating:
            values.emplace_back(read_number<float>(tokenizer));
            break;
        // A vector is written in brackets with slashes, so "(1/0/0.5)" gives x 1, y 0 and z 0.5.
        case symbol_type::vector: {
            tokenizer.assert_punctuator("(");
            float const x = read_number<float>(tokenizer);
            tokenizer.assert_punctuator("/");
            float const y = read_number<float>(tokenizer);
            tokenizer.assert_punctuator("/");
            float const z = read_number<float>(tokenizer);
            tokenizer.assert_punctuator(")");
            values.emplace_back(math::vector<3, float>(x, y, z));
            break;
        }
        default:
            // Names of assets, templates and the like stay words; a value
            // refers to its text, which the level keeps.
            lev.cog_strings.push_back(std::make_unique<std::string>(tokenizer.get_space_delimited_string()));
            values.emplace_back(lev.cog_strings.back()->c_str());
            break;
        }
    }
    return values;
}

} // namespace

// The colormap is the first one that ParseGeoresourceSection met. Callers ask for it only when
// they have something to colour, so a level without such entries may do without one. Templates and
// things ask while they are being read, so their entries need a georesource section before them.
assets::colormap const& RequireColormap(assets::level const& lev, char const* stage,
                                        diagnostics::error_location const& location,
                                        diagnostics::report& report) {
    if (lev.first_colormap == nullptr) {
        report.add_error(stage, "level has no colormap", location);
        throw io::file_corrupt_exception();
    }
    return *lev.first_colormap;
}

// Materials are only noted here, with a null pointer in the first slot. Loading one takes a
// colormap, which a later section may still bring, so PostprocessLevel fills the slot from the
// name kept in the last one.
void ParseMaterialsSection(assets::level& lev, text::tokenizer& tokenizer, content_manager&,
                           cog::compiler const&, diagnostics::report& report) {
    unsigned int const count = read_section_count(tokenizer, "materials");
    text::token number;
    while (next_entry(tokenizer, number)) {
        std::string name = tokenizer.get_space_delimited_string();
        float const first = read_number<float>(tokenizer);
        float const second = read_number<float>(tokenizer);
        lev.materials.emplace_back(nullptr, first, second, std::move(name));
    }
    warn_count(report, materials_stage, "materials", count, lev.materials.size(), number.location);
}

void ParseCogsSection(assets::level& lev, text::tokenizer& tokenizer, content_manager& manager,
                      cog::compiler const& compiler, diagnostics::report& report) {
    unsigned int const count = read_section_count(tokenizer, "Cogs");
    text::token number;
    while (next_entry(tokenizer, number)) {
        assets::script const* script = nullptr;
        // Only the name and the script load are covered here. A failure while reading the values
        // further down is not caught and ends the section.
        try {
            std::string const name = tokenizer.get_space_delimited_string();
            script = &manager.load<assets::script>(name, std::cref(compiler));
        } catch (std::exception const&) {
            // Kept as an entry without script, so later cogs keep their numbers.
            lev.cogs.emplace_back(nullptr, std::vector<cog::vm::value>());
            // Without the script's symbols there is no telling how many values follow or of which
            // type, so the rest of the line is passed over.
            tokenizer.skip_to_next_line();
            continue;
        }

        // A line short of values fails at its end, not on the next line.
        tokenizer.set_line_mode(true);
        auto values = read_cog_values(lev, *script, tokenizer);
        // Line mode has to be off again before next_entry, which must cross the line end to reach
        // the next number.
        tokenizer.set_line_mode(false);
        lev.cogs.emplace_back(script, std::move(values));
    }
    warn_count(report, cogs_stage, "cog instances", count, lev.cogs.size(), number.location);
}

void ParseTemplatesSection(assets::level& lev, text::tokenizer& tokenizer, content_manager& manager,
                           cog::compiler const& compiler, diagnostics::report& report) {
    unsigned int const count = read_section_count(tokenizer, "templates");

    // Every templates section starts with a default template; the map keeps
    // the first one as "none".
    lev.template_map.emplace("none", static_cast<int>(lev.templates.size()));
    lev.templates.emplace_back();

    // Template entries have no number, so the loop reads names instead of using next_entry. Names
    // and parents are lowered here and ParseThingsSection lowers its own, which makes the lookups
    // ignore ASCII case.
    for (;;) {
        std::string const name = to_lower_ascii(tokenizer.get_space_delimited_string());
        if (name == "end") {
            break;
        }
        std::string const parent = to_lower_ascii(tokenizer.get_space_delimited_string());
        text::location const parent_location = tokenizer.get_internal_token().location;

        // A parent must have been read before its child. An entry with an unknown parent is
        // reported and dropped, and reading goes on with the next line.
        auto const found = lev.template_map.find(parent);
        if (found == lev.template_map.end()) {
            report.add_error(templates_stage,
                             (boost::format("template %s parent %s not defined") % name % parent).str(),
                             parent_location);
            tokenizer.skip_to_next_line();
            continue;
        }

        // Taken before the map grows, which may move its entries.
        auto const parent_index = static_cast<std::size_t>(found->second);
        // For a repeated name the map keeps the first index, while the new template is still
        // appended: with "a" at 1 and again at 2, a lookup of "a" gives 1.
        if (!lev.template_map.emplace(name, static_cast<int>(lev.templates.size())).second) {
            report.add_warning(templates_stage, (boost::format("template %s redefinition") % name).str(),
                               parent_location);
        }
        auto const& colormap = RequireColormap(lev, templates_stage, parent_location, report);
        // The child starts as a full copy of its parent, and parse_args then works on the element
        // already in the list. By then the template's own name is in the map too.
        assets::thing_template copy = lev.templates[parent_index];
        lev.templates.push_back(std::move(copy));
        lev.templates.back().parse_args(tokenizer, manager, colormap, compiler, lev.template_map, report);
    }
    // The default template put in front is not announced by the file, so it is taken off: three
    // templates read make a list of four.
    warn_count(report, templates_stage, "templates", count, lev.templates.size() - 1,
               tokenizer.get_internal_token().location);
}

// Things look up their templates while being read, so the templates section must come first.
void ParseThingsSection(assets::level& lev, text::tokenizer& tokenizer, content_manager& manager,
                        cog::compiler const& compiler, diagnostics::report& report) {
    unsigned int const count = read_section_count(tokenizer, "things");

    text::token number;
    text::token sector;
    while (next_entry(tokenizer, number)) {
        std::string const template_name = tokenizer.get_space_delimited_string();
        // The entry's second word is read only to get past it.
        tokenizer.get_space_delimited_string();
        math::vector<3, float> const position = read_vector(tokenizer);
        math::vector<3, float> const angles = read_vector(tokenizer);
        tokenizer.get_token(sector);
        // The sector is kept unchecked, since the sectors may be read later; CheckLevelIndices
        // compares it with the list.
        int const sector_index = sector.get_numeric_value<int>();

        auto const found = lev.template_map.find(to_lower_ascii(template_name));
        if (found == lev.template_map.end()) {
            report.add_error(things_stage,
                             (boost::format("thing uses undefined template '%s'") % template_name).str(),
                             sector.location);
            tokenizer.skip_to_next_line();
            continue;
        }

        auto const& colormap = RequireColormap(lev, things_stage, sector.location, report);
        // The thing is a copy, so its placement and arguments leave the template as it was.
        // Sector, position and orientation are set before parse_args reads the rest of the entry.
        assets::thing_template thing = lev.templates[static_cast<std::size_t>(found->second)];
        thing.sector = sector_index;
        thing.position = position;
        thing.orient = math::make_euler(angles);
        lev.things.push_back(std::move(thing));
        lev.things.back().parse_args(tokenizer, manager, colormap, compiler, lev.template_map, report);
    }
    warn_count(report, things_stage, "things", count, lev.things.size(), number.location);
}

} // namespace tolm::content::loaders::level_sections
