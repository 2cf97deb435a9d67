/*
 * Reads a puppet text token by token into an assets::puppet. A mode line picks the mode that the
 * submode lines after it fill, and such a line ties an animation, loaded through the content
 * manager, to one slot of that mode. A joints section fills a separate map from joint numbers to
 * nodes. Line mode is on only while a mode line is read, because its optional BasedOn part makes
 * the end of the line matter.
 */
#include "game/content/loaders/puppet_loader.hpp"
#include "base/content/content_manager.hpp"
#include "base/io/exception.hpp"
#include "game/content/assets/puppet.hpp"
#include "game/content/flags/puppet_submode_type.hpp"
#include "game/content/loaders/animation_loader.hpp"
#include "game/content/loaders/read_number.hpp"

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/algorithm/string/predicate.hpp>
#include <boost/format.hpp>

#include <locale>
#include <string>
#include <unordered_map>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const puppet_loader::asset_root_path = {"misc/pup"};

namespace {

char const* const stage = "PuppetLoader::Parse";

using flags::puppet_submode_type;

// Keys are lower case because parse lowers a name before looking it up. The enum value serves as
// the slot's index in a puppet_mode, so a new entry here needs a slot of that index there.
std::unordered_map<std::string, puppet_submode_type> const SubmodeMap = {
    {"stand", puppet_submode_type::stand},
    {"walk", puppet_submode_type::walk},
    {"run", puppet_submode_type::run},
    {"walkback", puppet_submode_type::walkback},
    {"strafeleft", puppet_submode_type::strafeleft},
    {"straferight", puppet_submode_type::straferight},
    {"death", puppet_submode_type::death},
    {"death2", puppet_submode_type::death2},
    {"fire", puppet_submode_type::fire},
    {"hit", puppet_submode_type::hit},
    {"rising", puppet_submode_type::rising},
    {"drop", puppet_submode_type::drop},
    {"fall", puppet_submode_type::fall},
    {"activate", puppet_submode_type::activate},
    {"crouchforward", puppet_submode_type::crouchforward},
    {"toss", puppet_submode_type::toss},
    {"place", puppet_submode_type::place},
    {"magic", puppet_submode_type::magic},
    {"fire2", puppet_submode_type::fire2},
    {"choke", puppet_submode_type::choke},
    {"leap", puppet_submode_type::leap},
    {"turnleft", puppet_submode_type::turnleft},
    {"turnright", puppet_submode_type::turnright},
    {"crouchback", puppet_submode_type::crouchback},
    {"fidget", puppet_submode_type::fidget},
    {"fidget2", puppet_submode_type::fidget2},
    {"land", puppet_submode_type::land},
    {"magic2", puppet_submode_type::magic2},
    {"magic3", puppet_submode_type::magic3},
    {"windup", puppet_submode_type::windup},
    {"holster", puppet_submode_type::holster},
    {"drawfists", puppet_submode_type::drawfists},
    {"drawgun", puppet_submode_type::drawgun},
    {"drawsaber", puppet_submode_type::drawsaber},
};

bool is_word(text::token const& token, char const* word) {
    return token.type == text::token_type::identifier && boost::iequals(token.value, word);
}

// Reads a mode number; the puppet holds six modes.
assets::puppet_mode& read_mode(assets::puppet& pup, text::tokenizer& tokenizer, diagnostics::report& report) {
    text::token token;
    tokenizer.get_token(token);
    int const mode = token.get_numeric_value<int>();
    // With six modes, 0 to 5 pass, while -1 and 6 are reported at their token and end the load.
    if (mode < 0 || static_cast<std::size_t>(mode) >= pup.modes.size()) {
        report.add_error(stage, (boost::format("mode %d out of range") % mode).str(), token.location);
        throw io::file_corrupt_exception();
    }
    return pup.modes[static_cast<std::size_t>(mode)];
}

// "mode" "=" N, optionally followed by a separator, "BasedOn" "=" M; returns
// mode N.
assets::puppet_mode& ParseModeLine(assets::puppet& pup, text::tokenizer& tokenizer,
                                   diagnostics::report& report) {
    // Line mode has to be on before the token after the mode number is read; otherwise the end of
    // the line would go unseen and the first submode name would be taken for the separator.
    tokenizer.set_line_mode(true);
    tokenizer.assert_punctuator("=");
    auto& mode = read_mode(pup, tokenizer, report);

    text::token separator;
    tokenizer.get_token(separator);
    // A last line without its newline ends the mode line as well.
    if (separator.type != text::token_type::end_of_line && separator.type != text::token_type::end_of_file) {
        tokenizer.assert_identifier("BasedOn");
        tokenizer.assert_punctuator("=");
        auto const& base = read_mode(pup, tokenizer, report);
        // Copies the slots as they stand now, so the base mode has to be filled earlier in the
        // file, and later lines for it do not reach this mode. The submode lines that follow
        // replace single slots of the copy: after mode 1 based on mode 0, a walk line changes walk
        // in mode 1 alone.
        mode = base;
    }
    tokenizer.set_line_mode(false);
    return mode;
}

// Pairs J "=" N up to "end" or the end of the file; the first pair of a
// joint stays.
void ParseJointsSection(assets::puppet& pup, text::tokenizer& tokenizer) {
    text::token joint;
    for (;;) {
        tokenizer.get_token(joint);
        if (joint.type == text::token_type::end_of_file || is_word(joint, "end")) {
            return;
        }
        tokenizer.assert_punctuator("=");
        int const node = read_number<int>(tokenizer);
        // The joint token still holds the left-hand number while the node is read. With 3=7 and
        // later 3=9, emplace keeps 7.
        pup.joints.emplace(joint.get_numeric_value<int>(), node);
    }
}

void ParseSubmodeLine(assets::puppet_submode& slot, text::tokenizer& tokenizer, content_manager& manager) {
    std::string const key_name = tokenizer.get_space_delimited_string();
    // The slot holds a bare pointer to the animation that load returns by reference, so the
    // animation has to outlive the puppet.
    slot.animation = &manager.load<assets::animation>(key_name);
    slot.flags = utility::flag_set<flags::key_flag>(read_number<unsigned int>(tokenizer));
    slot.lo_priority = read_number<unsigned int>(tokenizer);
    slot.hi_priority = read_number<unsigned int>(tokenizer);
}

} // namespace

std::unique_ptr<asset> puppet_loader::parse(text::tokenizer& tokenizer, content_manager& manager,
                                            diagnostics::report& report) {
    auto result = std::make_unique<assets::puppet>();
    // Null until the first mode line. It points into result->modes, which nothing here resizes,
    // and a joints section leaves it alone, so submode lines after that section still go to the
    // last mode.
    assets::puppet_mode* current = nullptr;

    text::token token;
    for (;;) {
        tokenizer.get_token(token);
        if (token.type == text::token_type::end_of_file) {
            return result;
        }

        if (is_word(token, "mode")) {
            current = &ParseModeLine(*result, tokenizer, report);
        } else if (is_word(token, "joints")) {
            ParseJointsSection(*result, tokenizer);
        } else if (current == nullptr) {
            report.add_warning(stage, "expected 'mode', 'joints' or 'end'", token.location);
            tokenizer.skip_to_next_line();
        } else {
            std::string const name = boost::to_lower_copy(token.value, std::locale::classic());
            if (auto it = SubmodeMap.find(name); it != SubmodeMap.end()) {
                ParseSubmodeLine((*current)[static_cast<std::size_t>(it->second)], tokenizer, manager);
            } else {
                report.add_warning(stage, (boost::format("unknown submode %s") % name).str(), token.location);
                // Without the skip, the key name and numbers left on the line would be read as
                // submode names of their own.
                tokenizer.skip_to_next_line();
            }
        }
    }
}

} // namespace tolm::content::loaders
