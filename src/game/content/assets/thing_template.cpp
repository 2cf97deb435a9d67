/*
 * Fills a thing record from the name and value pairs of one line of text. parse_args bundles its
 * services into one argument object and lets read_parameter_line pick a handler from a static
 * table; the handler reads the value from the shared tokenizer and usually stores it in one
 * member. Bad numbers, unknown words and unknown template names end in a warning and a fallback
 * value, and a failed asset load in a null pointer, so parsing can go on. Vectors, orientations
 * and frames have no such fallback: their punctuation is asserted.
 */
#include "game/content/assets/thing_template.hpp"
#include "base/math/rotation.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/assets/puppet.hpp"
#include "game/content/assets/script.hpp"
#include "game/content/assets/soundclass.hpp"
#include "game/content/assets/sprite.hpp"
#include "game/content/loaders/ascii_case.hpp"
#include "game/content/loaders/model_loader.hpp"
#include "game/content/loaders/parameter_line.hpp"
#include "game/content/loaders/puppet_loader.hpp"
#include "game/content/loaders/read_number.hpp"
#include "game/content/loaders/script_loader.hpp"
#include "game/content/loaders/soundclass_loader.hpp"
#include "game/content/loaders/sprite_loader.hpp"

#include <boost/format.hpp>

#include <exception>
#include <functional>

namespace tolm::content::assets {

namespace {

// Stage names that go into the report with a warning, so that a message tells which kind of value
// was rejected.
char const* const stage = "thing_template::ParseArgs";
char const* const number_stage = "thing_template::ParseArgs::TemplateParameterNumberMapper";
char const* const flag_stage = "thing_template::ParseArgs::TemplateParameterFlagMapper";
char const* const enum_stage = "thing_template::ParseArgs::TemplateParameterEnumMapper";
char const* const template_stage = "thing_template::ParseArgs::TemplateParameterTemplateMapper";
char const* const value_stage = "thing_template::ParseArgs::TemplateParametervalueMapper";

using vector3 = math::vector<3, float>;

// Hexadecimal counts as a number too, so flags can be written as 0x4 as well as 4.
bool is_numeric(text::token const& token) {
    return token.type == text::token_type::integer || token.type == text::token_type::real ||
           token.type == text::token_type::hex_integer;
}

// Keys must be lower case: tpl_value_mapper lowers the word before the lookup, so a key with a
// capital would never match.
std::unordered_map<std::string, tolm::flags::thing_type> const TemplateTypeMap = {
    {"actor", tolm::flags::thing_type::actor},         {"weapon", tolm::flags::thing_type::weapon},
    {"debris", tolm::flags::thing_type::debris},       {"item", tolm::flags::thing_type::item},
    {"explosion", tolm::flags::thing_type::explosion}, {"cog", tolm::flags::thing_type::cog},
    {"ghost", tolm::flags::thing_type::ghost},         {"corpse", tolm::flags::thing_type::corpse},
    {"player", tolm::flags::thing_type::player},       {"particle", tolm::flags::thing_type::particle},
};

std::unordered_map<std::string, tolm::flags::move_type> const MoveTypeMap = {
    {"none", tolm::flags::move_type::none},
    {"physics", tolm::flags::move_type::physics},
    {"path", tolm::flags::move_type::path},
};

// A number; anything else is a warning and leaves the parameter's default.
void tpl_number_mapper(float& field, float const& default_value, text::tokenizer& tokenizer,
                       diagnostics::report& report) {
    text::token token;
    // The token is consumed even when it is not a number, so reading resumes after the bad value.
    tokenizer.get_token(token);
    if (is_numeric(token)) {
        field = token.get_numeric_value<float>();
    } else {
        report.add_warning(number_stage, "expected numeric value", token.location);
        // The field is overwritten, not left alone: a mass of "abc" stores 2 even if the record
        // held another mass before.
        field = default_value;
    }
}

// Flags and the collision shape; anything but a number stores 0.
void tpl_integer_mapper(std::int32_t& field, char const* warning_stage, text::tokenizer& tokenizer,
                        diagnostics::report& report) {
    text::token token;
    tokenizer.get_token(token);
    if (is_numeric(token)) {
        field = token.get_numeric_value<int>();
    } else {
        report.add_warning(warning_stage, "expected numeric value", token.location);
        // No default is passed in here, so a bad value clears all the flags that the field held.
        field = 0;
    }
}

template <typename T>
void tpl_value_mapper(std::unordered_map<std::string, T> const& names, T& field, T default_value,
                      text::tokenizer& tokenizer, diagnostics::report& report) {
    // Lowering the word makes "Actor" and "ACTOR" both find "actor". The warning below therefore
    // quotes the lowered word, not the spelling in the file.
    std::string const name = loaders::to_lower_ascii(tokenizer.get_space_delimited_string());
    if (auto it = names.find(name); it != names.end()) {
        field = it->second;
    } else {
        report.add_warning(value_stage, (boost::format("unknown parameter value '%s'") % name).str(),
                           tokenizer.get_internal_token().location);
        field = default_value;
    }
}

void tpl_template_mapper(std::int32_t& field, int default_value,
                         std::unordered_map<std::string, int> const& templates, text::tokenizer& tokenizer,
                         diagnostics::report& report) {
    std::string const name = loaders::to_lower_ascii(tokenizer.get_space_delimited_string());
    // Only names already in the map at this moment are found, so a template has to be entered
    // before another one refers to it. The field keeps a position rather than a pointer, which
    // stays usable when the list of templates grows and moves its elements.
    if (auto it = templates.find(name); it != templates.end()) {
        field = it->second;
    } else {
        report.add_warning(template_stage, "expected template name", tokenizer.get_internal_token().location);
        field = default_value;
    }
}

// x "/" y "/" z.
vector3 read_slashed_vector(text::tokenizer& tokenizer) {
    float const x = loaders::read_number<float>(tokenizer);
    // Each separator has to be consumed between two numbers, so the order of these statements is
    // the order of the text: 1/2/3 gives x = 1, y = 2, z = 3.
    tokenizer.assert_punctuator("/");
    float const y = loaders::read_number<float>(tokenizer);
    tokenizer.assert_punctuator("/");
    float const z = loaders::read_number<float>(tokenizer);
    return {x, y, z};
}

// "(" x "/" y "/" z ")".
void tpl_vector_mapper(vector3& field, text::tokenizer& tokenizer) {
    tokenizer.assert_punctuator("(");
    // The field is assigned only after all three numbers are read, so an exception while reading
    // them leaves its old value.
    field = read_slashed_vector(tokenizer);
    tokenizer.assert_punctuator(")");
}

// A vector of pitch, yaw and roll in degrees.
void tpl_quaternion_mapper(math::quaternion<float>& field, text::tokenizer& tokenizer) {
    vector3 angles;
    tpl_vector_mapper(angles, tokenizer);
    // The record keeps a quaternion, so the angles of the file are converted once here and are not
    // stored.
    field = math::make_euler(angles);
}

// "(" x "/" y "/" z, then either ")" or ":" pitch "/" yaw "/" roll ")".
void tpl_add_frame(thing_template& tpl, text::tokenizer& tokenizer) {
    tokenizer.assert_punctuator("(");
    vector3 const position = read_slashed_vector(tokenizer);

    vector3 orientation;
    text::token token;
    tokenizer.get_token(token);
    // The token after the position decides the form. With (1/2/3:0/90/0) it is the colon, and
    // three angles follow: position (1, 2, 3), orientation (0, 90, 0). Without angles it is the
    // closing bracket, which has then been consumed already, so only this branch has a bracket
    // left to read.
    if (token.type == text::token_type::punctuator && token.value == ":") {
        orientation = read_slashed_vector(tokenizer);
        tokenizer.assert_punctuator(")");
    }
    // Each frame parameter appends one entry, so repeated ones build up a path in the order they
    // are read instead of replacing each other.
    tpl.frames.emplace_back(position, orientation);
}

// "none" in any case is no asset; a load that throws leaves none, the
// content manager having said why.
template <typename T, typename... LoaderArgT>
void tpl_asset_loader(T const*& field, text::tokenizer& tokenizer, content_manager& manager,
                      LoaderArgT... loader_args) {
    std::string const name = tokenizer.get_space_delimited_string();
    // Only the comparison uses the lowered name; the manager gets the name as it was written.
    if (loaders::to_lower_ascii(name) == "none") {
        field = nullptr;
        return;
    }
    try {
        // The field only borrows the asset: the manager owns it and must outlive the record.
        // Loader arguments arrive by value, which is why callers wrap the colormap or the compiler
        // in std::cref.
        field = &manager.load<T>(name, loader_args...);
    } catch (std::exception const&) {
        // A failed load also clears an asset that the field pointed to before.
        field = nullptr;
    }
}

using parameter_handler = std::function<void(thing_template&, template_parser_args&)>;

// Makes a handler for one float member. The pointer to member names the field without naming a
// record, so one static table serves every thing_template. The capture has to be by value, because
// these parameters are gone by the time the handler runs.
parameter_handler number(float thing_template::*field, float default_value) {
    return [=](thing_template& tpl, template_parser_args& args) {
        tpl_number_mapper(tpl.*field, default_value, args.tokenizer, args.report);
    };
}

// The warning stage is a parameter because flags and the collision shape share this mapper but
// report under different names.
parameter_handler integer(std::int32_t thing_template::*field, char const* warning_stage) {
    return [=](thing_template& tpl, template_parser_args& args) {
        tpl_integer_mapper(tpl.*field, warning_stage, args.tokenizer, args.report);
    };
}

parameter_handler vector(vector3 thing_template::*field) {
    return [=](thing_template& tpl, template_parser_args& args) {
        tpl_vector_mapper(tpl.*field, args.tokenizer);
    };
}

// An unknown name gives index 0, which in a level's list is the "none" template. The name map
// comes from the arguments of the call, so the static table holds no level data.
parameter_handler template_index(std::int32_t thing_template::*field) {
    return [=](thing_template& tpl, template_parser_args& args) {
        tpl_template_mapper(tpl.*field, 0, args.templates, args.tokenizer, args.report);
    };
}

// Parameter name to handler. The number given to number() is stored only when the value is not
// numeric; a parameter absent from the line runs no handler and leaves its member as it was.
// "thingflags" fills the member called flags. "numframes" reads its number only to get past it,
// since frames grows by itself with each "frame".
std::unordered_map<std::string, parameter_handler> const TemplateParameterParserMap = {
    {"actorflags", integer(&thing_template::actorflags, flag_stage)},
    {"angvel", vector(&thing_template::angvel)},
    {"cog",
     [](thing_template& tpl, template_parser_args& args) {
         tpl_asset_loader(tpl.cog, args.tokenizer, args.manager, std::cref(args.compiler));
     }},
    {"collide", integer(&thing_template::collide, enum_stage)},
    {"creatething", template_index(&thing_template::creatething)},
    {"damage", number(&thing_template::damage, 0.0f)},
    {"damageclass", integer(&thing_template::damageclass, flag_stage)},
    {"explode", template_index(&thing_template::explode)},
    {"eyeoffset", vector(&thing_template::eyeoffset)},
    {"fleshhit", template_index(&thing_template::fleshhit)},
    {"frame", [](thing_template& tpl, template_parser_args& args) { tpl_add_frame(tpl, args.tokenizer); }},
    {"headpitch", number(&thing_template::headpitch, 0.0f)},
    {"health", number(&thing_template::health, 100.0f)},
    {"height", number(&thing_template::height, 0.18f)},
    {"jumpspeed", number(&thing_template::jumpspeed, 1.5f)},
    {"light", number(&thing_template::light, 0.0f)},
    {"lightintensity", number(&thing_template::lightintensity, 0.0f)},
    {"lightoffset", vector(&thing_template::lightoffset)},
    {"mass", number(&thing_template::mass, 2.0f)},
    {"maxheadpitch", number(&thing_template::maxheadpitch, 80.0f)},
    {"maxhealth", number(&thing_template::maxhealth, 100.0f)},
    {"maxlight", number(&thing_template::maxlight, 1.0f)},
    {"maxrotthrust", number(&thing_template::maxrotthrust, 180.0f)},
    {"maxrotvel", number(&thing_template::maxrotvel, 200.0f)},
    {"maxthrust", number(&thing_template::maxthrust, 2.0f)},
    {"maxvel", number(&thing_template::maxvel, 1.0f)},
    {"mindamage", number(&thing_template::mindamage, 0.0f)},
    {"minheadpitch", number(&thing_template::minheadpitch, -80.0f)},
    {"model3d",
     [](thing_template& tpl, template_parser_args& args) {
         tpl_asset_loader(tpl.model3d, args.tokenizer, args.manager, std::cref(args.colormap));
     }},
    {"move",
     [](thing_template& tpl, template_parser_args& args) {
         // An unknown word stores the enum's zero value; "type" below does the same.
         tpl_value_mapper(MoveTypeMap, tpl.move, tolm::flags::move_type{}, args.tokenizer, args.report);
     }},
    {"movesize", number(&thing_template::movesize, 0.05f)},
    {"numframes",
     [](thing_template&, template_parser_args& args) { loaders::read_number<int>(args.tokenizer); }},
    {"orient",
     [](thing_template& tpl, template_parser_args& args) { tpl_quaternion_mapper(tpl.orient, args.tokenizer); }},
    {"physflags", integer(&thing_template::physflags, flag_stage)},
    {"puppet",
     [](thing_template& tpl, template_parser_args& args) {
         tpl_asset_loader(tpl.puppet, args.tokenizer, args.manager);
     }},
    {"rotthrust", vector(&thing_template::rotthrust)},
    {"size", number(&thing_template::size, 0.05f)},
    {"soundclass",
     [](thing_template& tpl, template_parser_args& args) {
         tpl_asset_loader(tpl.soundclass, args.tokenizer, args.manager);
     }},
    {"sprite",
     [](thing_template& tpl, template_parser_args& args) {
         tpl_asset_loader(tpl.sprite, args.tokenizer, args.manager, std::cref(args.colormap));
     }},
    {"thingflags", integer(&thing_template::flags, flag_stage)},
    {"thrust", vector(&thing_template::thrust)},
    {"timer", number(&thing_template::timer, 0.0f)},
    {"type",
     [](thing_template& tpl, template_parser_args& args) {
         tpl_value_mapper(TemplateTypeMap, tpl.type, tolm::flags::thing_type{}, args.tokenizer, args.report);
     }},
    {"typeflags", integer(&thing_template::typeflags, number_stage)},
    {"vel", vector(&thing_template::vel)},
};

} // namespace

void thing_template::parse_args(text::tokenizer& tokenizer, content_manager& manager,
                                assets::colormap const& colormap, tolm::cog::compiler const& compiler,
                                std::unordered_map<std::string, int> const& templates,
                                diagnostics::report& report) {
    // One object carries everything a handler may need, so all handlers share one signature and
    // each takes only what it uses.
    template_parser_args args{tokenizer, manager, colormap, compiler, templates, report};
    // Handlers here are std::function objects because many carry captured members and defaults, so
    // the lambda takes them by reference to avoid a copy.
    loaders::read_parameter_line(tokenizer, TemplateParameterParserMap, stage,
                                 "unrecognized template param '%s'", report,
                                 [&](parameter_handler const& handler) { handler(*this, args); });
}

} // namespace tolm::content::assets
