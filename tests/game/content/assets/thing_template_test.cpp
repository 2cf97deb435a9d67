/*
 * Checks how parse_args turns one line of name=value parameters into a thing_template. The tests
 * go through the fixture's apply, which parses a text on top of a given template and returns the
 * result, so feeding one result into the next call imitates a child template that inherits from
 * its parent. Problems in a value either leave a warning in the shared report or throw, and the
 * tests pin down which, along with the reported column. Asset parameters load through the
 * fixture's manager from files that its constructor registers. Because the report gathers warnings
 * across calls, tests that compare it exactly need it empty beforehand.
 */
#include "base/math/rotation.hpp"
#include "base/text/exception.hpp"
#include "base/text/source.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/assets/puppet.hpp"
#include "game/content/assets/script.hpp"
#include "game/content/assets/soundclass.hpp"
#include "game/content/assets/sprite.hpp"
#include "game/content/assets/thing_template.hpp"
#include "game/content/loaders/model_loader.hpp"
#include "game/content/loaders/puppet_loader.hpp"
#include "game/content/loaders/sample_assets.hpp"
#include "game/content/loaders/script_loader.hpp"
#include "game/content/loaders/script_test.hpp"
#include "game/content/loaders/soundclass_loader.hpp"
#include "game/content/loaders/sprite_loader.hpp"
#include "writers/wav_writer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using testing::ElementsAre;
using tolm::content::assets::thing_template;
using tolm::flags::move_type;
using tolm::flags::thing_type;
using vec3 = tolm::math::vector<3, float>;

// The file system, report, manager, palette and compiler that apply uses come from the base class;
// this class adds the sample files and the template names.
class thing_template_test : public tolm::test::script_test {
protected:
    // The files name each other: the model needs wall.mat, the sprite fire.mat, the puppet
    // stand.key and the sound class step.wav. Loading one asset therefore also exercises the loads
    // nested in it. Parameters give bare names such as box.3do, while the files are registered
    // under their folders.
    thing_template_test() {
        files.add("3do/box.3do", tolm::test::triangle_model("wall.mat"))
            .add("mat/wall.mat", tolm::test::plain_material())
            .add("mat/fire.mat", tolm::test::plain_material())
            .add("misc/spr/fire.spr", tolm::test::sprite_of("fire.mat"))
            .add("3do/key/stand.key", tolm::test::still_animation())
            .add("misc/pup/actor.pup", tolm::test::two_key_puppet("stand.key", "stand.key"))
            .add("sound/step.wav", tolm::writers::wav_writer().add_samples({1, 2, 3}).build())
            .add("misc/snd/actor.snd", "create step.wav\n")
            .add("cog/crate.cog", "symbols\nmessage created\nend\ncode\ncreated:\n    return;\nend\n");
    }

    // Applies one line of parameters; what follows the line stays unread
    // and is returned in rest.
    thing_template apply(std::string const& text, thing_template tpl = {}) {
        tolm::text::source source(text);
        tolm::text::tokenizer tokenizer(source, report);
        // Works on the by-value copy, so the template that the caller passed in keeps its fields.
        tpl.parse_args(tokenizer, manager, palette, compiler, templates, report);
        tolm::text::token token;
        // Reads one token past the parameters, which shows where parse_args stopped.
        tokenizer.get_token(token);
        rest = token.value;
        return tpl;
    }

    // Keys are in lower case, as the lookup expects. Index 0 belongs to none and is also what an
    // unknown name yields.
    std::unordered_map<std::string, int> const templates = {{"none", 0}, {"crate", 1}, {"debris", 2}};
    std::string rest;
};

// The member pointer ties a parameter name to the field it must fill, so one loop can check every
// row.
struct number_case {
    char const* name;
    float thing_template::*field;
    float default_value;
};

TEST_F(thing_template_test, number_parameters_store_their_value_or_fall_back_to_their_default) {
    number_case const cases[] = {
        {"damage", &thing_template::damage, 0.0f},
        {"headpitch", &thing_template::headpitch, 0.0f},
        {"health", &thing_template::health, 100.0f},
        {"height", &thing_template::height, 0.18f},
        {"jumpspeed", &thing_template::jumpspeed, 1.5f},
        {"light", &thing_template::light, 0.0f},
        {"lightintensity", &thing_template::lightintensity, 0.0f},
        {"mass", &thing_template::mass, 2.0f},
        {"maxheadpitch", &thing_template::maxheadpitch, 80.0f},
        {"maxhealth", &thing_template::maxhealth, 100.0f},
        {"maxlight", &thing_template::maxlight, 1.0f},
        {"maxrotthrust", &thing_template::maxrotthrust, 180.0f},
        {"maxrotvel", &thing_template::maxrotvel, 200.0f},
        {"maxthrust", &thing_template::maxthrust, 2.0f},
        {"maxvel", &thing_template::maxvel, 1.0f},
        {"mindamage", &thing_template::mindamage, 0.0f},
        {"minheadpitch", &thing_template::minheadpitch, -80.0f},
        {"movesize", &thing_template::movesize, 0.05f},
        {"size", &thing_template::size, 0.05f},
        {"timer", &thing_template::timer, 0.0f},
    };
    thing_template const defaults;
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Ties the table to the real defaults first; the fallback check below relies on them.
        EXPECT_EQ(defaults.*c.field, c.default_value);

        // 7.25 has an exact binary form, so comparing with EXPECT_EQ is sound. Neither 7.25 nor 3
        // is the default of a row, so a parameter that was ignored would show up.
        auto const set = apply(std::string(c.name) + "=7.25");
        EXPECT_EQ(set.*c.field, 7.25f);
        EXPECT_EQ(apply(std::string(c.name) + "=3").*c.field, 3.0f);

        // The default, not the inherited value, replaces a word.
        report = {};
        auto const fallen = apply(std::string(c.name) + "=abc", set);
        EXPECT_EQ(fallen.*c.field, c.default_value);
        // The column is that of the value, counted from 1: in damage=abc the name takes 6 columns
        // and the equals sign the 7th, so the warning points at 6 + 2 = 8.
        EXPECT_THAT(diagnostics(),
                    ElementsAre("warning [thing_template::ParseArgs::TemplateParameterNumberMapper] "
                                "expected numeric value @1:" +
                                std::to_string(std::string(c.name).size() + 2)));
    }
}

TEST_F(thing_template_test, a_number_parameter_changes_only_its_own_field) {
    // The names light and maxlight overlap, so a match on part of a name would change the wrong
    // field.
    auto const tpl = apply("maxlight=0.5");
    thing_template const defaults;
    EXPECT_EQ(tpl.maxlight, 0.5f);
    EXPECT_EQ(tpl.light, defaults.light);
    EXPECT_EQ(tpl.health, defaults.health);
}

// The stage is the ending of the name under which a bad value is reported; it differs between
// fields that are all stored as 32-bit integers.
struct integer_case {
    char const* name;
    std::int32_t thing_template::*field;
    char const* stage;
};

TEST_F(thing_template_test, integer_parameters_read_hexadecimal_and_store_zero_for_a_word) {
    integer_case const cases[] = {
        {"actorflags", &thing_template::actorflags, "FlagMapper"},
        {"collide", &thing_template::collide, "EnumMapper"},
        {"damageclass", &thing_template::damageclass, "FlagMapper"},
        {"physflags", &thing_template::physflags, "FlagMapper"},
        {"thingflags", &thing_template::flags, "FlagMapper"},
        {"typeflags", &thing_template::typeflags, "NumberMapper"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Hexadecimal 0x400 is 4 * 256 = 1024; without the prefix, 12 is read as decimal.
        auto const set = apply(std::string(c.name) + "=0x400");
        EXPECT_EQ(set.*c.field, 1024);
        EXPECT_EQ(apply(std::string(c.name) + "=12").*c.field, 12);

        report = {};
        // Starts from the template that holds 1024, so a zero proves that the word overwrote the
        // inherited value instead of leaving it alone.
        EXPECT_EQ(apply(std::string(c.name) + "=foo", set).*c.field, 0);
        // Has to be fatal, as the lines below index the first error.
        ASSERT_EQ(report.get_errors().size(), 1u);
        EXPECT_EQ(report.get_errors()[0].stage,
                  std::string("thing_template::ParseArgs::TemplateParameter") + c.stage);
        EXPECT_EQ(report.get_errors()[0].reason, "expected numeric value");
    }
}

struct vector_case {
    char const* name;
    vec3 thing_template::*field;
};

TEST_F(thing_template_test, vector_parameters_read_three_numbers_in_parentheses) {
    vector_case const cases[] = {
        {"angvel", &thing_template::angvel},           {"eyeoffset", &thing_template::eyeoffset},
        {"lightoffset", &thing_template::lightoffset}, {"rotthrust", &thing_template::rotthrust},
        {"thrust", &thing_template::thrust},           {"vel", &thing_template::vel},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The three components cover a plain integer, a negative fraction and an exponent, where
        // 3e1 is 30.
        EXPECT_EQ(apply(std::string(c.name) + "=(1/-2.5/3e1)").*c.field, vec3(1.0f, -2.5f, 30.0f));
    }
    // The report is not reset in the loop, so this covers all the vectors at once.
    EXPECT_TRUE(diagnostics().empty());
}

TEST_F(thing_template_test, malformed_vectors_frames_and_pairs_throw) {
    // In order: no closing parenthesis, a component too few, a word as component, an orientation
    // cut short, no equals sign, a word as frame count, and no value. A word is an error here,
    // whereas a plain number parameter such as health only warns and takes its default. The frame
    // count must be a number even though its value goes unused.
    char const* const lines[] = {"vel=(1/2/3", "vel=(1/2)",   "vel=(1/x/3)", "frame=(1/2/3:4/5)",
                                 "health 5",   "numframes=x", "vel="};
    for (char const* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_ANY_THROW(apply(line));
    }
    // Missing punctuation and an unreadable number raise different exceptions, so callers can tell
    // them apart.
    EXPECT_THROW(apply("vel=(1/2/3"), tolm::text::tokenizer_assertion_exception);
    EXPECT_THROW(apply("vel=(1/x/3)"), tolm::text::invalid_numeric_conversion_exception);
}

TEST_F(thing_template_test, type_and_move_are_names_of_their_tables) {
    // The case of the letters does not matter, neither for type nor for move.
    EXPECT_EQ(apply("type=ACTOR").type, thing_type::actor);
    EXPECT_EQ(apply("type=particle").type, thing_type::particle);
    EXPECT_EQ(apply("move=Physics").move, move_type::physics);
    EXPECT_EQ(apply("move=path").move, move_type::path);
    EXPECT_TRUE(diagnostics().empty());

    // The inner call supplies actor and path as inherited values; both unknown words replace them,
    // with type 0 and move none.
    auto const robot = apply("type=robot move=walk", apply("type=actor move=path"));
    EXPECT_EQ(static_cast<int>(robot.type), 0);
    EXPECT_EQ(robot.move, move_type::none);
    // The value robot starts after the 5 characters of type=, in column 6; walk starts in column
    // 17, after the 11 characters up to the space and the 5 of move=.
    EXPECT_THAT(diagnostics(),
                ElementsAre("warning [thing_template::ParseArgs::TemplateParametervalueMapper] "
                            "unknown parameter value 'robot' @1:6",
                            "warning [thing_template::ParseArgs::TemplateParametervalueMapper] "
                            "unknown parameter value 'walk' @1:17"));
}

TEST_F(thing_template_test, orient_is_yaw_then_pitch_then_roll) {
    auto const yaw = apply("orient=(0/90/0)").orient;
    // The middle number turns about the z axis. A quaternion stores half the angle, so 90 degrees
    // gives the cosine and sine of 45 degrees, 0.25 * pi, in w and z.
    EXPECT_NEAR(yaw.w, std::cos(0.25 * M_PI), 1e-6);
    EXPECT_NEAR(yaw.x, 0.0, 1e-6);
    EXPECT_NEAR(yaw.y, 0.0, 1e-6);
    EXPECT_NEAR(yaw.z, std::sin(0.25 * M_PI), 1e-6);

    // The numbers are written as pitch, yaw, roll, but multiplied as yaw, pitch, roll: 20 about z,
    // then 10 about x, then 30 about y. Rotations do not commute, so another order of factors
    // would give a different result.
    auto const all = apply("orient=(10/20/30)").orient;
    EXPECT_EQ(all, tolm::math::make_rotation(vec3(0, 0, 1), 20.0f) *
                       tolm::math::make_rotation(vec3(1, 0, 0), 10.0f) *
                       tolm::math::make_rotation(vec3(0, 1, 0), 30.0f));
}

TEST_F(thing_template_test, frames_append_with_or_without_orientation) {
    thing_template parent;
    // In a frame, first is the position and second the orientation.
    parent.frames = {{vec3(9, 9, 9), vec3()}, {vec3(8, 8, 8), vec3()}};
    auto const tpl = apply("frame=(1/2/3) frame=(4/5/6:0/90/0)", parent);
    // The two inherited frames stay in front and the two from the line follow, which makes 4.
    ASSERT_EQ(tpl.frames.size(), 4u);
    EXPECT_EQ(tpl.frames[0].first, vec3(9, 9, 9));
    // Without the part after the colon the orientation is all zeros.
    EXPECT_EQ(tpl.frames[2], thing_template::frame(vec3(1, 2, 3), vec3(0, 0, 0)));
    EXPECT_EQ(tpl.frames[3], thing_template::frame(vec3(4, 5, 6), vec3(0, 90, 0)));
    // The copy owns its frames.
    EXPECT_EQ(parent.frames.size(), 2u);
}

TEST_F(thing_template_test, template_names_are_looked_up_in_lower_case) {
    // Crate is found under the key crate, while none is an ordinary entry and raises no warning.
    auto const tpl = apply("creatething=Crate explode=debris fleshhit=none");
    EXPECT_EQ(tpl.creatething, 1);
    EXPECT_EQ(tpl.explode, 2);
    EXPECT_EQ(tpl.fleshhit, 0);
    EXPECT_TRUE(diagnostics().empty());

    // The inherited index 1 does not survive an unknown name. The value begins in column 13, after
    // the 12 characters of creatething=.
    EXPECT_EQ(apply("creatething=barrel", tpl).creatething, 0);
    EXPECT_THAT(diagnostics(),
                ElementsAre("warning [thing_template::ParseArgs::TemplateParameterTemplateMapper] "
                            "expected template name @1:13"));
}

TEST_F(thing_template_test, asset_parameters_load_through_the_manager_once) {
    auto const tpl =
        apply("model3d=box.3do sprite=fire.spr puppet=actor.pup soundclass=actor.snd cog=crate.cog");
    ASSERT_NE(tpl.model3d, nullptr);
    EXPECT_EQ(tpl.model3d->materials.size(), 1u);
    ASSERT_NE(tpl.sprite, nullptr);
    EXPECT_EQ(tpl.sprite->width, 0.5f);
    ASSERT_NE(tpl.puppet, nullptr);
    // A set animation shows that the key file named inside the puppet was loaded as well.
    EXPECT_NE(tpl.puppet->modes[0][0].animation, nullptr);
    ASSERT_NE(tpl.soundclass, nullptr);
    ASSERT_NE(tpl.cog, nullptr);
    EXPECT_TRUE(tpl.cog->compiled.symbols.is_symbol_defined("created"));
    EXPECT_TRUE(diagnostics().empty());

    // Equal pointers below mean that the second line got the same objects from the manager and not
    // fresh copies.
    auto const again =
        apply("model3d=box.3do sprite=fire.spr puppet=actor.pup soundclass=actor.snd cog=crate.cog");
    EXPECT_EQ(again.model3d, tpl.model3d);
    EXPECT_EQ(again.sprite, tpl.sprite);
    EXPECT_EQ(again.puppet, tpl.puppet);
    EXPECT_EQ(again.soundclass, tpl.soundclass);
    EXPECT_EQ(again.cog, tpl.cog);
    // Includes files reached only through other assets, such as wall.mat through the model. The
    // puppet names stand.key twice, yet it is opened once.
    for (char const* path : {"3do/box.3do", "misc/spr/fire.spr", "misc/pup/actor.pup", "misc/snd/actor.snd",
                             "cog/crate.cog", "mat/wall.mat", "3do/key/stand.key", "sound/step.wav"}) {
        EXPECT_EQ(files.open_count(path), 1u) << path;
    }
}

TEST_F(thing_template_test, none_clears_an_asset_and_a_failed_load_leaves_none) {
    auto const loaded = apply("model3d=box.3do cog=crate.cog");
    // Remembered to show that none, in whatever case, is not looked up as a file.
    std::size_t const requests = files.requests.size();
    auto const cleared = apply("model3d=NONE cog=None", loaded);
    EXPECT_EQ(cleared.model3d, nullptr);
    EXPECT_EQ(cleared.cog, nullptr);
    EXPECT_EQ(files.requests.size(), requests);

    // This script exists but has no expression after the equals sign, so it fails in compilation,
    // unlike the missing model.
    files.add("cog/broken.cog", "symbols\nend\ncode\nstartup:\n    x = ;\nend\n");
    // Starting from loaded shows that a failure also drops the inherited asset, and the health at
    // the end shows that parsing carries on after both failures.
    auto const failed = apply("model3d=gone.3do cog=broken.cog health=5", loaded);
    EXPECT_EQ(failed.model3d, nullptr);
    EXPECT_EQ(failed.cog, nullptr);
    EXPECT_EQ(failed.health, 5.0f);
    auto const lines = diagnostics();
    // Only the first and last messages are fixed; what the compiler reports between them may take
    // more than one line.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front(), "critical error [contentmanager] file 'gone.3do' not found");
    EXPECT_EQ(lines.back(), "critical error [contentmanager] file 'broken.cog' was not loaded");
}

TEST_F(thing_template_test, unknown_parameters_are_skipped_and_numframes_is_ignored) {
    // The whole parenthesised value must be skipped with its unknown name, or Health would not be
    // reached. The warning gives the name in lower case.
    auto const tpl = apply("FooBar=(1/2/3) numframes=4 Health=50");
    EXPECT_EQ(tpl.health, 50.0f);
    EXPECT_TRUE(tpl.frames.empty());
    EXPECT_THAT(diagnostics(),
                ElementsAre("warning [thing_template::ParseArgs] unrecognized template param 'foobar' @1:1"));
}

TEST_F(thing_template_test, the_line_ends_the_parameters_and_later_ones_win) {
    thing_template parent;
    parent.mass = 9.0f;
    parent.frames = {{vec3(1, 1, 1), vec3()}};
    // The text opens with a line break, so the parameter list is empty and the health on the next
    // line must not be taken.
    auto const unchanged = apply("\nhealth=5", parent);
    EXPECT_EQ(unchanged.health, 100.0f);
    EXPECT_EQ(unchanged.mass, 9.0f);
    EXPECT_EQ(unchanged.frames, parent.frames);
    EXPECT_EQ(rest, "health");

    // Values apply from left to right, so 6 replaces 5. The comment is passed over, and mass stays
    // behind as the first token of the next line.
    auto const twice = apply("health=5 health=6 # a comment\nmass=1");
    EXPECT_EQ(twice.health, 6.0f);
    EXPECT_EQ(rest, "mass");
}

} // namespace
