/*
 * Drives the animation verbs by name in a one-room level, as scripts do, and reads the effects
 * back from the surfaces, the level header and the verbs' answers. A start verb answers the entity
 * id of a new animation, or -1 when there is nothing to animate; stopanim takes that id and
 * getsurfaceanim looks it up from the surface. Between calls the world moves on in 16 ms steps or
 * in one frame of a chosen length, so expected values are sums over time. Rows that start
 * animations share one level and stop theirs before the next row.
 */
#include "cog/verbs/verb_table.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/loaders/colormap_loader.hpp"
#include "game/content/loaders/material_loader.hpp"
#include "game/world/animations/components/surface_material.hpp"
#include "game/world/animations/events/stop_animation.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"
#include "game/world/level_world.hpp"
#include "support/gl_context.hpp"
#include "support/verb_call.hpp"
#include "writers/mat_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using tolm::cog::vm::value;
using tolm::game::testing::level_text;
using tolm::game::testing::level_world;
using vec2 = tolm::math::vector<2, float>;
using vec3 = tolm::math::vector<3, float>;

// Not-a-number fails every ordered comparison, so a guard such as speed < 0 lets it through; the
// tests pass it as a rate, a speed, a light and a time.
float const nan = std::numeric_limits<float>::quiet_NaN();
float const inf = std::numeric_limits<float>::infinity();

std::string colours(int cels) {
    tolm::writers::mat_writer mat;
    for (int i = 0; i < cels; ++i) {
        mat.add_color(static_cast<std::uint32_t>(i + 1));
    }
    return mat.build();
}

// One room. Surfaces 0 and 5 show four.mat (4 cels), 1 two.mat, 2 (the
// floor) one.mat with texture coordinates, 3 plain.mat (no cels), 4 none.
// The floor's corners (0,0,0) (2,0,0) (2,2,0) (0,2,0) have texture
// coordinates (0,0) (64,0) (64,64) (0,64). Thing 0 is a crate.
class animation_test : public tolm::test::gl_context_test {
protected:
    static constexpr int four = 0, two = 1, floor = 2, plain = 3, bare = 4, four_too = 5;

    void SetUp() override {
        gl_context_test::SetUp();
        // A fatal assertion leaves just the function it stands in, so after a failure in the base
        // SetUp this function would otherwise go on without a usable context.
        ASSERT_FALSE(HasFatalFailure());
        w.add_file("mat/four.mat", colours(4))
            .add_file("mat/two.mat", colours(2))
            .add_file("mat/one.mat", colours(1))
            .add_file("mat/plain.mat", tolm::writers::mat_writer().set_type(1).build())
            .add_file("mat/unused.mat", colours(3));
        level_text level;
        level.materials = {"four.mat 1 1", "two.mat 1 1", "one.mat 1 1", "plain.mat 1 1"};
        level.texture_vertices = {"0 0", "64 0", "64 64", "0 64"};
        // Each entry gives a surface, its material's index in the list above and a texture vertex
        // for each of four corners, -1 meaning none. Surface 4 has no entry and so shows no
        // material.
        level.looks = {{four, {0, {-1, -1, -1, -1}}},
                       {two, {1, {-1, -1, -1, -1}}},
                       {floor, {2, {0, 1, 2, 3}}},
                       {plain, {3, {-1, -1, -1, -1}}},
                       {four_too, {0, {-1, -1, -1, -1}}}};
        level.templates = {"crate none type=debris"};
        level.things = {"crate 1 1 1 0 0 0 0"};
        w.start(level.build());
    }

    // Calls a verb of the run's table, as a script would.
    value call(std::string const& name, std::vector<value> const& arguments) {
        return tolm::test::call_verb(w.state.verbs, name, arguments);
    }

    int call_int(std::string const& name, std::vector<value> const& arguments) {
        return static_cast<int>(call(name, arguments));
    }

    // The index is not checked and the cast turns a negative one into a huge one, so a caller with
    // rows outside 0 to 5 has to test the index first.
    tolm::game::world::surface& surface(int index) {
        return w.model().surfaces[static_cast<std::size_t>(index)];
    }

    int entities() {
        int count = 0;
        for ([[maybe_unused]] auto e : w.model().ecs) {
            ++count;
        }
        return count;
    }

    // The cels of a surface after each of the steps, as digits.
    std::string cels(int s, int steps) {
        // The reading follows the step, so the first digit is the cel after 16 ms and the start
        // cel is not in the string. A cel of -1 would take two characters.
        std::string seen;
        for (int i = 0; i < steps; ++i) {
            w.step();
            seen += std::to_string(surface(s).cel);
        }
        return seen;
    }

    level_world w;
};

TEST_F(animation_test, a_cel_animation_starts_and_wraps_where_its_flags_say) {
    // 16 ms steps: at 20 cels a second a cel passes on steps 4, 7, 10, 13; at
    // 220 a second 3 or 4 cels pass in a step, the remainder carried; at 690
    // 11 pass in each step, more than the material has.
    struct row {
        int surface;
        float fps;
        int flags;
        int start;
        std::string cels;
    };
    // Flag 0x2 starts at cel 1 and wraps back to it, giving 1 2 3 1; 0x4 does the same with cel 2
    // and wins when both are set. A material too short for that cel uses 0 instead. At 220 a
    // second a step is worth 3.52 cels: the totals after three steps are 3, 7 and 10, which modulo
    // 4 are the digits 3, 3 and 2.
    for (auto const& r : std::vector<row>{
             {four, 20.0f, 0x0, 0, "0001112223330"},
             {four, 20.0f, 0x2, 1, "1112223331112"},
             {four, 20.0f, 0x4, 2, "2223332223332"},
             {four, 20.0f, 0x6, 2, "2223332223332"},
             {four, 20.0f, 0x1, 0, "0001112223330"},
             {two, 20.0f, 0x4, 0, "0001110001110"},
             {floor, 20.0f, 0x2, 0, "0000000000000"},
             {four, 220.0f, 0x0, 0, "3322110033221"},
             {four, 690.0f, 0x0, 0, "3210321032103"},
             {four, 690.0f, 0x2, 1, "3213213213213"},
             {two, 220.0f, 0x2, 1, "1111111111111"},
             {four, 0.0f, 0x0, 0, "0000000000000"},
         }) {
        SCOPED_TRACE(std::to_string(r.surface) + " at " + std::to_string(r.fps) + " flags " +
                     std::to_string(r.flags));
        int const id = call_int("surfaceanim", {value(r.surface), value(r.fps), value(r.flags)});
        ASSERT_GE(id, 0);
        EXPECT_EQ(call_int("getwallcel", {value(r.surface)}), r.start);
        EXPECT_EQ(cels(r.surface, 13), r.cels);
        // Without the stop, the next row's animation would share the surface with this one and
        // both would step it.
        call("stopanim", {value(id)});
        // substr(12) is the 13th digit, the cel at the time of the stop, expected three times
        // over.
        EXPECT_EQ(cels(r.surface, 3), r.cels.substr(12) + r.cels.substr(12) + r.cels.substr(12))
            << "a stopped animation leaves its last cel";
    }
}

TEST_F(animation_test, a_cel_animation_carries_the_remainder_of_a_long_step) {
    int const id = call_int("surfaceanim", {value(four), value(20.0f), value(0)});
    // One frame of 130 ms, from 1000 to 1130. At 50 ms a cel, two cels pass and 30 ms are left
    // over for the next frame.
    w.presenter().update(tolm::utility::time(1000 + 130, 1000));
    EXPECT_EQ(surface(four).cel, 2);
    auto const& m = *w.model()
                         .ecs.find_component<tolm::game::world::animations::components::surface_material>(id)
                         .begin();
    EXPECT_NEAR(m.value.elapsed, 0.03, 1e-9);
}

TEST_F(animation_test, rates_that_cannot_be_counted_cel_by_cel_end_the_step) {
    // Too large to advance by subtraction (the loop would never end), or no
    // forward rate at all: the step ends with a cel of the material.
    struct row {
        float fps;
        // True when the surface must still show cel 1, the start cel of flag 0x2, after the steps.
        bool stays;
    };
    // At 1e30 cels a second one cel lasts 1e-30 s, and 0.016 minus that is still 0.016 in floating
    // point, so a loop that subtracts cel by cel would make no progress. Infinity, negative rates
    // and not-a-number leave the cel alone.
    for (auto const& r : std::vector<row>{
             {1e30f, false}, {3e38f, false}, {inf, true}, {-20.0f, true}, {-inf, true}, {nan, true}}) {
        SCOPED_TRACE(r.fps);
        int const id = call_int("surfaceanim", {value(four_too), value(r.fps), value(0x2)});
        ASSERT_GE(id, 0);
        w.step(3);
        int const cel = surface(four_too).cel;
        if (r.stays) {
            EXPECT_EQ(cel, 1);
        } else {
            EXPECT_GE(cel, 1);
            EXPECT_LT(cel, 4);
        }
        call("stopanim", {value(id)});
    }
}

TEST_F(animation_test, two_cel_animations_of_one_surface_both_step_it) {
    call_int("surfaceanim", {value(four), value(20.0f), value(0)});
    call_int("surfaceanim", {value(four), value(20.0f), value(0)});
    // Both pass a cel on steps 4 and 7. Each moves the surface's current cel on by one, so it goes
    // from 0 to 2 and then past 3 to 0; if each kept a cel of its own, the digits would be
    // 0001112.
    EXPECT_EQ(cels(four, 7), "0002220");
}

TEST_F(animation_test, nothing_to_animate_gives_no_id_and_no_entity) {
    int const before = entities();
    struct row {
        char const* verb;
        std::vector<value> arguments;
    };
    // The refusals by cause: a surface without a material, a material without cels, an index on
    // either side of the range, a number that is not finite, and a look-up where no animation
    // runs.
    for (auto const& r : std::vector<row>{
             {"surfaceanim", {value(bare), value(10.0f), value(0)}},
             {"surfaceanim", {value(plain), value(10.0f), value(0)}},
             {"surfaceanim", {value(-1), value(10.0f), value(0)}},
             {"surfaceanim", {value(6), value(10.0f), value(0)}},
             {"slidesurface", {value(-1), value(vec3(1, 0, 0)), value(1.0f)}},
             {"slidewall", {value(floor), value(vec3(1, 0, 0)), value(nan)}},
             {"slidewall", {value(floor), value(vec3(1, 0, 0)), value(inf)}},
             {"surfacelightanim", {value(6), value(0.0f), value(1.0f), value(1.0f)}},
             {"surfacelightanim", {value(floor), value(nan), value(1.0f), value(1.0f)}},
             {"slideceilingsky", {value(inf), value(0.0f)}},
             {"getsurfaceanim", {value(floor)}},
             {"getsurfaceanim", {value(-1)}},
         }) {
        SCOPED_TRACE(r.verb);
        EXPECT_EQ(call_int(r.verb, r.arguments), -1);
    }
    EXPECT_EQ(entities(), before);
    EXPECT_EQ(surface(bare).cel, -1);
    // An accepted fade writes its start light at once, so a light of 0 shows that the refused one
    // stopped before writing.
    EXPECT_EQ(surface(floor).extra_light, 0.0f);
}

TEST_F(animation_test, stopanim_erases_animations_only) {
    std::vector<tolm::utility::entity_id> stopped;
    w.model().ecs.bus.add_handler<tolm::game::world::animations::events::stop_animation>(
        [&](auto& e) { stopped.push_back(e.entity); });
    int const before = entities();
    // Ids that are no animation: the crate, a free id, none, out of range.
    for (int const id : {0, before + 5, -1, 1 << 30}) {
        call("stopanim", {value(id)});
    }
    // The crate is entity 0, a live entity of another kind, so this shows that stopanim looks at
    // what an id names before it erases.
    EXPECT_NO_THROW(w.thing(0));
    EXPECT_EQ(entities(), before);
    EXPECT_TRUE(stopped.empty());

    int const sky = call_int("slideceilingsky", {value(1.0f), value(2.0f)});
    int const cel = call_int("surfaceanim", {value(four), value(20.0f), value(0)});
    EXPECT_EQ(entities(), before + 2);
    call("stopanim", {value(sky)});
    // The second stop finds no such animation any more and sends no event, so sky is in the list
    // once.
    call("stopanim", {value(sky)});
    call("stopanim", {value(cel)});
    EXPECT_EQ(stopped, (std::vector<tolm::utility::entity_id>{sky, cel}));
    EXPECT_EQ(entities(), before);
    EXPECT_NO_THROW(w.thing(0));
}

TEST_F(animation_test, stopsurfaceanim_stops_every_animation_of_the_surface) {
    int const sky = call_int("slideceilingsky", {value(1.0f), value(0.0f)});
    int const other = call_int("surfaceanim", {value(four_too), value(20.0f), value(0)});
    int const first = call_int("surfaceanim", {value(four), value(20.0f), value(0)});
    call_int("surfacelightanim", {value(four), value(0.0f), value(1.0f), value(1.0f)});
    call_int("slidewall", {value(four), value(vec3(0, 1, 0)), value(1.0f)});
    // Three animations now run on surface 0; the look-up answers the one started first.
    EXPECT_EQ(call_int("getsurfaceanim", {value(four)}), first);
    EXPECT_EQ(call_int("getsurfaceanim", {value(four_too)}), other);
    call("stopsurfaceanim", {value(four)});
    EXPECT_EQ(call_int("getsurfaceanim", {value(four)}), -1);
    EXPECT_EQ(call_int("getsurfaceanim", {value(four_too)}), other);
    // Four steps are 64 ms, past the 50 ms of one cel, so a cel animation still running shows
    // itself as cel 1 and a stopped one as cel 0.
    w.step(4);
    EXPECT_EQ(surface(four).cel, 0);
    EXPECT_EQ(surface(four_too).cel, 1);
    EXPECT_NE(w.model().header.ceiling_sky_offset, vec2()) << "the sky animation " << sky << " runs on";
}

TEST_F(animation_test, wall_cels_are_read_and_checked_before_they_are_set) {
    struct row {
        int surface;
        int cel;
        int answer;
        int after;
    };
    for (auto const& r : std::vector<row>{{four, 3, 1, 3},
                                          {four, 0, 1, 0},
                                          {four, 4, -1, -1},
                                          {four, -1, -1, -1},
                                          {four, -7, -1, -1},
                                          {two, 1, 1, 1},
                                          {two, 2, -1, -1},
                                          {plain, 0, -1, -1},
                                          {bare, 0, -1, -1},
                                          {-1, 0, -1, -1},
                                          {6, 0, -1, -1}}) {
        SCOPED_TRACE(std::to_string(r.surface) + " cel " + std::to_string(r.cel));
        bool const valid = r.surface >= 0 && r.surface < 6;
        if (valid) {
            // Starts the row from -1, so that a refused set can be seen to have written nothing.
            surface(r.surface).cel = -1;
        }
        EXPECT_EQ(call_int("setwallcel", {value(r.surface), value(r.cel)}), r.answer);
        EXPECT_EQ(call_int("getwallcel", {value(r.surface)}), r.after);
    }
}

TEST_F(animation_test, a_sliding_surface_pushes_and_scrolls_as_its_bases_say) {
    // The floor's first edge runs along +x, 2 long, over 64 texels: a
    // displacement along +x scrolls the texture by -32 per unit in u, one
    // along +y by -32 per unit in v. A step scrolls by 0.0016 of the velocity.
    struct row {
        char const* verb;
        int surface;
        vec3 direction;
        float speed;
        vec3 thrust;
        vec2 per_step;
    };
    // A velocity is the direction made one long, times the speed, and the thrust is a tenth of it.
    // For (3, 0, 4) at 5 the velocity is (3, 0, 4) and the thrust (0.3, 0, 0.4); a 16 ms step then
    // moves 0.0048 along x, which at 32 texels a unit is -0.1536 in u. The part along z leaves the
    // floor's plane and scrolls nothing. A direction of no length gives an animation that neither
    // pushes nor scrolls.
    for (auto const& r : std::vector<row>{
             {"slidesurface", floor, vec3(1, 0, 0), 2.0f, vec3(0.2f, 0, 0), vec2(-0.1024f, 0)},
             {"slidewall", floor, vec3(1, 0, 0), 2.0f, vec3(0.2f, 0, 0), vec2(-0.1024f, 0)},
             {"slidesurface", floor, vec3(0, 3, 0), 1.0f, vec3(0, 0.1f, 0), vec2(0, -0.0512f)},
             {"slidewall", floor, vec3(3, 0, 4), 5.0f, vec3(0.3f, 0, 0.4f), vec2(-0.1536f, 0)},
             {"slidesurface", floor, vec3(0, 0, 0), 5.0f, vec3(), vec2()},
             // No texture coordinates: it pushes but does not scroll.
             {"slidewall", bare, vec3(0, 0, -2), 1.0f, vec3(0, 0, 0.1f * -1.0f), vec2()},
         }) {
        SCOPED_TRACE(std::string(r.verb) + " " + std::to_string(r.surface));
        // The offset starts at 1, not 0, so that scrolling which replaced the offset instead of
        // adding to it would fail.
        surface(r.surface).texture_offset = vec2(1.0f, 1.0f);
        int const id = call_int(r.verb, {value(r.surface), value(r.direction), value(r.speed)});
        ASSERT_GE(id, 0);
        EXPECT_EQ(call_int("getsurfaceanim", {value(r.surface)}), id);
        for (int step = 1; step <= 10; ++step) {
            w.step();
            auto const& s = surface(r.surface);
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_NEAR(s.thrust[i], r.thrust[i], 1e-6f) << "step " << step;
            }
            for (std::size_t i = 0; i < 2; ++i) {
                EXPECT_NEAR(s.texture_offset[i], 1.0f + static_cast<float>(step) * r.per_step[i], 1e-5f)
                    << "step " << step;
            }
        }
        vec2 const offset = surface(r.surface).texture_offset;
        call("stopanim", {value(id)});
        EXPECT_EQ(surface(r.surface).thrust, vec3()) << "stopping takes the thrust away";
        w.step(2);
        EXPECT_EQ(surface(r.surface).texture_offset, offset) << "and leaves the texture where it is";
        EXPECT_EQ(call_int("getsurfaceanim", {value(r.surface)}), -1);
    }
}

TEST_F(animation_test, a_surface_light_fades_then_holds_its_end_light) {
    int const id = call_int("surfacelightanim", {value(floor), value(0.2f), value(1.0f), value(0.16f)});
    EXPECT_EQ(surface(floor).extra_light, 0.2f) << "the start light at once";
    std::vector<float> seen;
    for (int step = 1; step <= 12; ++step) {
        w.step();
        // The fade covers 0.8 in 0.16 s, which is ten steps of 0.08; steps 11 and 12 must hold 1.0
        // and not run past it.
        float const expected = step >= 10 ? 1.0f : 0.2f + 0.08f * static_cast<float>(step);
        EXPECT_NEAR(surface(floor).extra_light, expected, 1e-5f) << "step " << step;
    }
    call("stopanim", {value(id)});
    surface(floor).extra_light = 0.5f;
    w.step();
    EXPECT_EQ(surface(floor).extra_light, 0.5f) << "a stopped fade writes nothing";

    // No time (or a negative or not-a-number one) gives the end light, also
    // on a step of no elapsed time.
    for (float const time : {0.0f, -1.0f, nan}) {
        SCOPED_TRACE(time);
        int const fade = call_int("surfacelightanim", {value(bare), value(0.3f), value(0.7f), value(time)});
        // Both times are equal, so nothing elapses, and dividing 0 by a duration of 0 would give a
        // not-a-number light.
        w.presenter().update(tolm::utility::time(2000, 2000));
        EXPECT_EQ(surface(bare).extra_light, 0.7f);
        call("stopanim", {value(fade)});
    }
}

TEST_F(animation_test, the_ceiling_sky_scrolls_until_stopped) {
    w.model().header.ceiling_sky_offset = vec2(1.0f, 1.0f);
    int const id = call_int("slideceilingsky", {value(10.0f), value(-20.0f)});
    ASSERT_GE(id, 0);
    w.step(5);
    // Five steps are 0.08 s and the speed counts a tenth, as for surfaces: 10 gives 0.08 and -20
    // gives -0.16, added to the 1 it began with.
    EXPECT_NEAR(w.model().header.ceiling_sky_offset.x(), 1.08f, 1e-5f);
    EXPECT_NEAR(w.model().header.ceiling_sky_offset.y(), 0.84f, 1e-5f);
    for (int s = 0; s < 6; ++s) {
        EXPECT_NE(call_int("getsurfaceanim", {value(s)}), id);
    }
    call("stopanim", {value(id)});
    vec2 const offset = w.model().header.ceiling_sky_offset;
    w.step(3);
    EXPECT_EQ(w.model().header.ceiling_sky_offset, offset);
}

TEST_F(animation_test, materialanim_steps_every_surface_of_the_material_as_one_animation) {
    auto& content = *w.content;
    auto const& colormap = *w.level->first_colormap;
    auto const material = [&](char const* name) {
        return content.load_id<tolm::content::assets::material>(name, std::cref(colormap));
    };
    int const id = call_int("materialanim", {value(material("four.mat")), value(20.0f), value(0x2)});
    ASSERT_GE(id, 0);
    EXPECT_EQ(call_int("getsurfaceanim", {value(four)}), id);
    EXPECT_EQ(call_int("getsurfaceanim", {value(four_too)}), id);
    EXPECT_EQ(cels(four, 4), "1112");
    EXPECT_EQ(surface(four_too).cel, 2);
    call("stopanim", {value(id)});
    EXPECT_EQ(call_int("getsurfaceanim", {value(four_too)}), -1);

    // A material no surface shows, one without cels, an id of another asset
    // type, and ids that name nothing.
    int const before = entities();
    for (int const m : {material("unused.mat"), material("plain.mat"), -1, 1 << 20}) {
        EXPECT_EQ(call_int("materialanim", {value(m), value(20.0f), value(0)}), -1);
    }
    // This id is valid content but names a colormap, so the verb has to check the asset's type and
    // not just whether the id exists.
    int const colormap_id = content.load_id<tolm::content::assets::colormap>("dflt.cmp");
    EXPECT_EQ(call_int("materialanim", {value(colormap_id), value(20.0f), value(0)}), -1);
    EXPECT_EQ(entities(), before);
}

} // namespace
