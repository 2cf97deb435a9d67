#pragma once

#include "base/math/vector.hpp"
#include "base/utility/entity_id.hpp"
#include "game/world/level_world.hpp"
#include "game/world/sounds/components/sound.hpp"
#include "game/world/sounds/sound_presenter.hpp"

#include <cstddef>
#include <string>

// A level world for the sound tests: the level_world harness with sound
// files in "sound/", a player and the sound presenter at hand.
//
//     sound_world w;
//     w.start();                          // one room, the player is thing 1
//     auto e = w.sounds().play_sound_local(w.id("long.wav"), 1, 0, {});
//     w.pass();                           // the aspects run once: e starts
//
// - Files: "long.wav" (10 s, so it plays on through any test), "short.wav"
//   (10 ms) and "hum.wav" and "drone.wav" (1 s each).
// - pass() runs the component system's aspects once, 16 ms on, with the
//   camera's current view at the given position: the sound aspects see the
//   listener there, whatever the camera presenter would have computed.
namespace tolm::game::testing {

class sound_world : public level_world {
public:
    sound_world();

    // Starts the level, adding a player template and placed thing ("player",
    // at (1, 1, 1) in sector 0) after the level's own things.
    void start(level_text level = {});

    world::sounds::sound_presenter& sounds() { return presenter().get_sounds(); }
    // The asset id of a sound file, loaded on first use.
    int id(std::string const& name) { return sounds().load_sound(name.c_str()); }
    // The entity's first sound component, or null.
    world::sounds::components::sound* sound(utility::entity_id entity);
    // Sound components alive, and entities alive.
    std::size_t sound_count();
    std::size_t entity_count();

    void pass(math::vector<3, float> listener = {});

private:
    std::uint32_t clock = 100000;
};

} // namespace tolm::game::testing
