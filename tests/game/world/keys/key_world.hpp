#pragma once

#include "base/utility/event_bus.hpp"
#include "base/utility/time.hpp"
#include "cog/compiler.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/content/assets/inventory.hpp"
#include "game/content/assets/level.hpp"
#include "game/content/loaders/level_loader.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/events/animation_marker.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_text.hpp"
#include "key_assets.hpp"
#include "writers/cmp_writer.hpp"

#include <functional>
#include <utility>
#include <vector>

namespace tolm::game::testing {

// The files of a one-room level, the KEY and 3DO pair, and a second key
// that holds node 0 at yaw 90, 2 units along x.
struct level_files : asset_files {
    level_files() {
        files.add("misc/cmp/dflt.cmp", writers::cmp_writer().build());
        level_text level;
        level.templates = {"crate none type=debris"};
        files.add("jkl/test.jkl", level.build());
        files.add("3do/key/still.key", "SECTION: HEADER\nFLAGS 0\nTYPE 0\nFRAMES 4\nFPS 8\nJOINTS 1\n"
                                       "SECTION: KEYFRAME NODES\nNODES 1\nNODE 0\nMESH NAME root\n"
                                       "ENTRIES 1\n0: 0 0 2 0 0 0 90 0 0 0 0 0 0 0\n");
    }
};

// A key presenter started on the model of that level, with both keys loaded
// (asset numbers `turn` and `still`), a record of the markers fired and a
// 16 ms stepper.
struct key_world : level_files {
    key_world() {
        bus.add_handler<world::events::animation_marker>([this](world::events::animation_marker& e) {
            markers.emplace_back(e.thing, static_cast<int>(e.marker));
            if (on_marker) {
                on_marker(e);
            }
        });
        presenter.start(model, model.key_model, bus);
    }

    // A new thing of the template "none", showing the five-node model.
    int add_thing() {
        int const id = model.ecs.make_entity();
        auto const& none = lev.templates[static_cast<std::size_t>(lev.template_map.at("none"))];
        model.ecs.emplace_component<world::components::thing>(id, none).model3d = &five;
        return id;
    }

    world::components::thing& thing(int id) { return model.get_thing(id); }

    void step(int count = 1) {
        for (int i = 0; i < count; ++i) {
            presenter.update(utility::time(now + 16, now));
            now += 16;
        }
    }

    // The state of a key id, or null once it has ended.
    world::keys::key_state* key(int id) { return model.key_model.find_key(id); }

    int keys_playing() const { return model.key_model.key_count; }

    cog::verbs::verb_table verbs;
    cog::compiler compiler{verbs};
    content::assets::level const& lev = manager.load<content::assets::level>("test.jkl", std::cref(compiler));
    content::assets::inventory items;
    utility::event_bus bus;
    world::level_model model{bus, lev, items};
    world::keys::key_presenter presenter{manager};
    content::assets::model const& five = load_model();
    int const turn = manager.load_id<content::assets::animation>("turn.key");
    int const still = manager.load_id<content::assets::animation>("still.key");
    std::vector<std::pair<int, int>> markers;
    std::function<void(world::events::animation_marker&)> on_marker;
    std::uint32_t now = 1000;
};

} // namespace tolm::game::testing
