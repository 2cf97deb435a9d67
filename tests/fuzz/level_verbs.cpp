// Calls the run's verbs, in any order and with any arguments, from a
// running handler of a small level, then runs update steps. Ids, numbers
// and values that name nothing of the level must be refused without a
// crash, an endless loop or an exception other than the machine's or the
// verbs' own; the level goes on after every input, and no thing's place,
// turn or motion is ever a number that is not finite.
#include "cog/scripts/script_presenter.hpp"
#include "cog/verbs/exception.hpp"
#include "cog/vm/exception.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/level_world.hpp"
#include "game/world/scripts/script_presenter.hpp"
#include "writers/mat_writer.hpp"
#include "writers/wav_writer.hpp"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stack>
#include <vector>

namespace {

using tolm::cog::vm::value;
using vec3 = tolm::math::vector<3, float>;
using presenter_type = tolm::cog::scripts::script_presenter;

constexpr unsigned int run_verb_count = 195;
constexpr int runs_per_world = 256;

// The bytes of the input being run; a read past the end gives 0.
struct input {
    std::uint8_t const* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;

    bool more() const { return at < size; }
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::uint32_t word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) {
            w = w << 8 | byte();
        }
        return w;
    }
    float real() { return std::bit_cast<float>(word()); }
};

input bytes;
bool calling = false;

// Mostly numbers near the level's ids, sometimes anything.
value argument(input& in) {
    switch (in.byte() % 8) {
    case 0:
    case 1:
        return value(static_cast<int>(in.byte() % 24) - 2);
    case 2:
        return value(static_cast<int>(in.word()));
    case 3:
        return value(in.real());
    case 4:
        return value(static_cast<float>(static_cast<int>(in.byte()) - 128) / 8.0f);
    case 5:
        return value(vec3(in.real(), in.real(), in.real()));
    case 6:
        return value(in.byte() % 2 == 0);
    default:
        return value(in.byte() % 2 == 0 ? "" : "crate");
    }
}

// Runs the input's calls; a nested call (a handler the calls reached) does
// nothing.
void call_verbs(presenter_type& presenter, tolm::game::level_state& state) {
    if (calling) {
        return;
    }
    calling = true;
    int calls = 0;
    while (bytes.more() && calls++ < 64) {
        unsigned int const id = bytes.byte() % run_verb_count;
        auto const& verb = state.verbs.get_verb(tolm::cog::verbs::verb_id(id));
        std::stack<value> stack;
        for (unsigned int a = 0; a < verb.get_argument_count(); ++a) {
            stack.push(argument(bytes));
        }
        try {
            verb.invoke(stack, &presenter);
        } catch (tolm::cog::vm::virtual_machine_exception const&) {
        } catch (tolm::cog::verbs::verb_exception const&) {
        }
    }
    calling = false;
}

bool finite(vec3 const& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Every thing's position, orientation, velocities and thrust are finite.
bool things_are_finite(tolm::game::world::level_model& model) {
    for (auto const& entry : model.ecs.get_pool<tolm::game::world::components::thing>()) {
        auto const& t = entry.value;
        auto const& q = t.orient;
        if (!finite(t.position) || !finite(t.vel) || !finite(t.angvel) || !finite(t.thrust) ||
            !std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) {
            return false;
        }
    }
    return true;
}

std::unique_ptr<tolm::game::testing::level_world> make_world() {
    auto w = std::make_unique<tolm::game::testing::level_world>();
    auto& state = w->state;
    state.verbs.add_verb<void, 0, presenter_type>("fuzz",
                                                  [&state](presenter_type& p) { call_verbs(p, state); });
    w->add_cog("driver.cog", "symbols\nmessage user0\nend\ncode\nuser0: fuzz(); return;\nend\n");
    w->add_cog("linked.cog", tolm::game::testing::tracing_cog(
                                 {"activated", "damaged", "entered", "exited", "crossed", "sighted", "user1"},
                                 "thing a\nthing b\nsector s\nsurface f\nint n\n"));
    w->add_cog("class.cog", tolm::game::testing::tracing_cog({"startup", "damaged", "user1"}));
    // Weapon and item bins near the small numbers that the calls use most,
    // with a weapon cog that takes part in selection and fire.
    w->add_cog("weapon.cog", "symbols\nmessage autoselect\nmessage selected\nmessage fire\nend\ncode\n"
                             "autoselect: returnex(1); return;\n"
                             "selected: setcurinvweapon(getsourceref(), 2);\n"
                             "    activateweapon(getsourceref(), 0.016, 1); return;\n"
                             "fire: changeinv(getsourceref(), 11, -1); return;\nend\n");
    w->set_items("fists 1 0 1 0x24 cog=weapon.cog\nblaster 2 0 1 0x4 cog=weapon.cog\nmute 3 0 1 0x4\n"
                 "energy 11 0 500 0x20 cog=weapon.cog\nhealth 20 0 200 0\ngoal01 101 0 15 0\nend\n");
    // A material without cels (one with cels needs a GL context to load) and
    // texture coordinates for the surface animations.
    w->add_file("mat/plain.mat", tolm::writers::mat_writer().set_type(1).build());
    // The crate's sound class loads two sounds: sound ids near the level's
    // other ids name them, so the sound verbs play, ease and stop real sounds.
    std::vector<std::int16_t> const tone(2205, 4000);
    w->add_file("sound/tick.wav", tolm::writers::wav_writer().add_samples(tone).build());
    w->add_file("sound/hum.wav", tolm::writers::wav_writer().add_samples(tone).build());
    w->add_file("misc/snd/crate.snd",
                "create tick.wav 0x10000\nmoving hum.wav 0x1\nactivate tick.wav 0x880\n");
    tolm::game::testing::level_text level;
    level.rooms = 3;
    level.sector_lines = {"SOUND hum.wav 0.5"};
    level.materials = {"plain.mat 1 1"};
    level.texture_vertices = {"0 0", "64 0", "64 64", "0 64"};
    level.looks = {{2, {0, {0, 1, 2, 3}}}, {3, {-1, {0, 0, 0, 0}}}, {7, {0, {-1, -1, -1, -1}}}};
    level.templates = {"walkplayer none type=player",
                       "crate none type=debris cog=class.cog soundclass=crate.snd", "actor none type=actor",
                       "door none type=cog frame=(1/1/1:0/0/0) frame=(3/1/1:0/90/0)",
                       "bolt none type=weapon move=physics vel=(0/2/0)"};
    level.things = {"actor 1 1 1 0 0 0 0", "walkplayer 1 1 1 0 0 0 0", "crate 3 1 1 0 0 0 1",
                    "door 5 1 1 0 0 0 2"};
    level.cogs = {"driver.cog", "linked.cog 0 3 1 6 2"};
    w->start(level.build());
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    // Kept to the end of the process rather than destroyed with the static
    // objects of the audio library, whose error stream its sounds use.
    static tolm::game::testing::level_world* world = nullptr;
    static int runs = 0;
    if (world == nullptr || runs++ % runs_per_world == 0) {
        delete world;
        world = make_world().release();
    }
    bytes = input{data, size, 0};
    auto& presenter = world->presenter();
    auto& scripts = presenter.get_scripts();
    value const zero(0);
    try {
        scripts.send_message(0, tolm::cog::message_id::user0, -1, -1, tolm::flags::message_type::none, -1,
                             tolm::flags::message_type::none, zero, zero, zero, zero);
        world->step(2);
    } catch (tolm::cog::vm::virtual_machine_exception const&) {
    } catch (tolm::cog::verbs::verb_exception const&) {
    }
    if (scripts.get_virtual_machine().stack_size() != 0 || !things_are_finite(world->model())) {
        __builtin_trap();
    }
    return 0;
}
