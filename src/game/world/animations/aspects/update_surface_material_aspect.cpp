#include "game/world/animations/aspects/update_surface_material_aspect.hpp"

#include "game/world/animations/material_cels.hpp"
#include "game/world/level_model.hpp"

#include <cmath>
#include <cstddef>

namespace tolm::game::world::animations::aspects {

void update_surface_material_aspect::update(utility::time const& time, utility::entity_id,
                                            components::surface_material& animation) {
    animation.elapsed += time.get_elapsed_seconds();
    world::surface* const surface = model.find_surface(animation.surface);
    if (surface == nullptr) {
        return;
    }
    int const count = level_material_cels(
        model.level, model.level.surfaces[static_cast<std::size_t>(animation.surface)].material);
    // No cels to step; a rate of 0 (an endless frame time) never advances, and
    // neither does a negative one or one that is not a number.
    if (count == 0 || !(animation.frame_time > 0.0)) {
        return;
    }

    int const restart = restart_cel(animation.flags, count);
    auto const next = [&](int cel) {
        // Without sign, so -1 steps to 0 and any other negative cel restarts.
        unsigned const stepped = static_cast<unsigned>(cel) + 1u;
        return stepped >= static_cast<unsigned>(count) ? restart : static_cast<int>(stepped);
    };
    int cel = surface->cel;
    // One cel at a time, at most count + 1 of them: from any cel, the loop of
    // cels restart to count - 1 is reached by then.
    for (int i = 0; i <= count && animation.elapsed >= animation.frame_time; ++i) {
        cel = next(cel);
        animation.elapsed -= animation.frame_time;
    }
    if (animation.elapsed >= animation.frame_time) {
        // A rate too large to count cel by cel (the subtraction may not even
        // change elapsed): the remaining whole cels go round the loop at once.
        double const rest = std::floor(animation.elapsed / animation.frame_time);
        animation.elapsed = std::fmod(animation.elapsed, animation.frame_time);
        double const loop = count - restart;
        double const turns = std::isfinite(rest) ? std::fmod(rest, loop) : 0.0;
        cel = restart + static_cast<int>(std::fmod(static_cast<double>(cel - restart) + turns, loop));
    }
    surface->cel = cel;
}

} // namespace tolm::game::world::animations::aspects
