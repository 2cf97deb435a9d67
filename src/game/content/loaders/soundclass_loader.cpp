/*
 * Reads a text of one sound per line, where the first word names a subclass and so picks the entry
 * that the rest of the line fills. The main loop reads names with line mode off and turns it on
 * for the remainder of a known line, because the trailing numbers are optional and only the line's
 * end tells how many there are. Unknown names and sounds that fail to load do not stop the load;
 * the first costs its line, the second only the sound of its entry.
 */
#include "game/content/loaders/soundclass_loader.hpp"
#include "base/content/assets/sound.hpp"
#include "base/content/content_manager.hpp"
#include "base/content/loaders/sound_loader.hpp"
#include "game/content/assets/soundclass.hpp"
#include "game/content/flags/sound_subclass_type.hpp"
#include "game/content/loaders/read_number.hpp"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/format.hpp>

#include <exception>
#include <locale>
#include <string>
#include <unordered_map>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const soundclass_loader::asset_root_path = {"misc/snd"};

namespace {

char const* const stage = "SoundClassLoader::Parse";

using flags::sound_subclass_type;

// Keys are lower case because parse lowers a name before looking it up. The enum value is used as
// an index into the entries of the soundclass without a range check, so a subclass added here
// needs an entry of that index there.
std::unordered_map<std::string, sound_subclass_type> const SubclassMap = {
    {"reserved", sound_subclass_type::reserved},
    {"create", sound_subclass_type::create},
    {"activate", sound_subclass_type::activate},
    {"startmove", sound_subclass_type::startmove},
    {"stopmove", sound_subclass_type::stopmove},
    {"moving", sound_subclass_type::moving},
    {"lwalkhard", sound_subclass_type::lwalkhard},
    {"rwalkhard", sound_subclass_type::rwalkhard},
    {"lrunhard", sound_subclass_type::lrunhard},
    {"rrunhard", sound_subclass_type::rrunhard},
    {"lwalkmetal", sound_subclass_type::lwalkmetal},
    {"rwalkmetal", sound_subclass_type::rwalkmetal},
    {"lrunmetal", sound_subclass_type::lrunmetal},
    {"rrunmetal", sound_subclass_type::rrunmetal},
    {"lwalkwater", sound_subclass_type::lwalkwater},
    {"rwalkwater", sound_subclass_type::rwalkwater},
    {"lrunwater", sound_subclass_type::lrunwater},
    {"rrunwater", sound_subclass_type::rrunwater},
    {"lwalkpuddle", sound_subclass_type::lwalkpuddle},
    {"rwalkpuddle", sound_subclass_type::rwalkpuddle},
    {"lrunpuddle", sound_subclass_type::lrunpuddle},
    {"rrunpuddle", sound_subclass_type::rrunpuddle},
    {"lwalkearth", sound_subclass_type::lwalkearth},
    {"rwalkearth", sound_subclass_type::rwalkearth},
    {"lrunearth", sound_subclass_type::lrunearth},
    {"rrunearth", sound_subclass_type::rrunearth},
    {"enterwater", sound_subclass_type::enterwater},
    {"enterwaterslow", sound_subclass_type::enterwaterslow},
    {"exitwater", sound_subclass_type::exitwater},
    {"exitwaterslow", sound_subclass_type::exitwaterslow},
    {"lswimsurface", sound_subclass_type::lswimsurface},
    {"rswimsurface", sound_subclass_type::rswimsurface},
    {"treadsurface", sound_subclass_type::treadsurface},
    {"lswimunder", sound_subclass_type::lswimunder},
    {"rswimunder", sound_subclass_type::rswimunder},
    {"treadunder", sound_subclass_type::treadunder},
    {"jump", sound_subclass_type::jump},
    {"jumpmetal", sound_subclass_type::jumpmetal},
    {"jumpearth", sound_subclass_type::jumpearth},
    {"jumpwater", sound_subclass_type::jumpwater},
    {"landhard", sound_subclass_type::landhard},
    {"landmetal", sound_subclass_type::landmetal},
    {"landwater", sound_subclass_type::landwater},
    {"landpuddle", sound_subclass_type::landpuddle},
    {"landearth", sound_subclass_type::landearth},
    {"landhurt", sound_subclass_type::landhurt},
    {"hithard", sound_subclass_type::hithard},
    {"hitmetal", sound_subclass_type::hitmetal},
    {"hitearth", sound_subclass_type::hitearth},
    {"deflected", sound_subclass_type::deflected},
    {"scrapehard", sound_subclass_type::scrapehard},
    {"scrapemetal", sound_subclass_type::scrapemetal},
    {"scrapeearth", sound_subclass_type::scrapeearth},
    {"hitdamaged", sound_subclass_type::hitdamaged},
    {"falling", sound_subclass_type::falling},
    {"corpsehit", sound_subclass_type::corpsehit},
    {"hurtimpact", sound_subclass_type::hurtimpact},
    {"hurtenergy", sound_subclass_type::hurtenergy},
    {"hurtfire", sound_subclass_type::hurtfire},
    {"hurtmagic", sound_subclass_type::hurtmagic},
    {"hurtspecial", sound_subclass_type::hurtspecial},
    {"drowning", sound_subclass_type::drowning},
    {"choking", sound_subclass_type::choking},
    {"death1", sound_subclass_type::death1},
    {"death2", sound_subclass_type::death2},
    {"deathunder", sound_subclass_type::deathunder},
    {"drowned", sound_subclass_type::drowned},
    {"splattered", sound_subclass_type::splattered},
    {"pant", sound_subclass_type::pant},
    {"breath", sound_subclass_type::breath},
    {"gasp", sound_subclass_type::gasp},
    {"fire1", sound_subclass_type::fire1},
    {"fire2", sound_subclass_type::fire2},
    {"fire3", sound_subclass_type::fire3},
    {"fire4", sound_subclass_type::fire4},
    {"curious", sound_subclass_type::curious},
    {"alert", sound_subclass_type::alert},
    {"idle", sound_subclass_type::idle},
    {"gloat", sound_subclass_type::gloat},
    {"fear", sound_subclass_type::fear},
    {"boast", sound_subclass_type::boast},
    {"happy", sound_subclass_type::happy},
    {"victory", sound_subclass_type::victory},
    {"help", sound_subclass_type::help},
    {"flee", sound_subclass_type::flee},
    {"search", sound_subclass_type::search},
    {"calm", sound_subclass_type::calm},
    {"surprise", sound_subclass_type::surprise},
    {"reserved1", sound_subclass_type::reserved1},
    {"reserved2", sound_subclass_type::reserved2},
    {"reserved3", sound_subclass_type::reserved3},
    {"reserved4", sound_subclass_type::reserved4},
    {"reserved5", sound_subclass_type::reserved5},
    {"reserved6", sound_subclass_type::reserved6},
    {"reserved7", sound_subclass_type::reserved7},
    {"reserved8", sound_subclass_type::reserved8},
};

// The next token of the line, or false at its end. A last line without its
// newline ends at the end of the file instead.
bool next_on_line(text::tokenizer& tokenizer, text::token& token) {
    // The token that ends the line is consumed as well. End-of-line tokens are what line mode
    // adds, so the caller has to have it on; otherwise the next line's subclass name would be
    // taken for a value of this one.
    tokenizer.get_token(token);
    return token.type != text::token_type::end_of_line && token.type != text::token_type::end_of_file;
}

// The sound file name and the optional flags, radii and volume of one line.
void ParseSubclassLine(assets::soundclass_entry& entry, text::tokenizer& tokenizer,
                       content_manager& manager) {
    // Only the sound is guarded. A name that cannot be read or loaded gives the entry the id -1,
    // and the numbers after it are still read, so one bad sound does not cost the rest of the
    // file.
    try {
        std::string const sound_name = tokenizer.get_space_delimited_string();
        entry.sound = manager.load_id<assets::sound>(sound_name);
    } catch (std::exception const&) {
        // The tokenizer or the content manager has reported it.
        entry.sound = -1;
    }

    // The values have a fixed order and each needs the ones before it: a volume can be given only
    // after flags and both radii. A line that stops early leaves the remaining fields of the entry
    // untouched. For example, 0 2.5 after the sound name sets flags to 0 and min_radius to 2.5,
    // and max_radius and volume keep what they held.
    text::token token;
    if (!next_on_line(tokenizer, token)) {
        return;
    }
    // The numbers are converted outside the try block above, so an exception from one of them
    // leaves parse and ends the whole load.
    entry.flags = token.get_numeric_value<int>();
    if (!next_on_line(tokenizer, token)) {
        return;
    }
    entry.min_radius = token.get_numeric_value<float>();
    if (!next_on_line(tokenizer, token)) {
        return;
    }
    entry.max_radius = token.get_numeric_value<float>();
    if (!next_on_line(tokenizer, token)) {
        return;
    }
    entry.volume = token.get_numeric_value<float>();
}

} // namespace

std::unique_ptr<asset> soundclass_loader::parse(text::tokenizer& tokenizer, content_manager& manager,
                                                diagnostics::report& report) {
    auto result = std::make_unique<assets::soundclass>();

    text::token token;
    for (;;) {
        tokenizer.get_token(token);
        if (token.type == text::token_type::end_of_file) {
            return result;
        }

        // The classic locale keeps the lowering independent of the user's language settings, which
        // could otherwise map letters differently and miss the keys.
        std::string const name = boost::to_lower_copy(token.value, std::locale::classic());
        auto it = SubclassMap.find(name);
        if (it == SubclassMap.end()) {
            report.add_warning(stage, (boost::format("unknown subclass %s") % name).str(), token.location);
            // Without the skip, the sound name and numbers of the unknown line would be looked up
            // as subclasses and warned of in turn.
            tokenizer.skip_to_next_line();
            continue;
        }

        // Switched on only after the name has been read, and off again before the loop reads the
        // next one; left on, an end-of-line token would be looked up as a subclass name.
        tokenizer.set_line_mode(true);
        // A subclass named twice writes to the same entry: the later line replaces the sound, but
        // optional values it omits stay as the earlier line set them.
        ParseSubclassLine(result->entries[static_cast<std::size_t>(it->second)], tokenizer, manager);
        tokenizer.set_line_mode(false);
    }
}

} // namespace tolm::content::loaders
