// One frame of the level view at 1280 x 720, and its visibility pass alone,
// over a level of 500 box rooms in a row with a material on every wall, the
// camera in the first room looking down the row (every room visible, each
// through a smaller opening). Only the view runs, no update step. The frame
// budget is 16 ms.
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/graphics/texture_render_target.hpp"
#include "base/io/native_file_system.hpp"
#include "client/world/level_view.hpp"
#include "game/world/level_world.hpp"
#include "writers/mat_writer.hpp"

#include <GL/glew.h>
#include <SFML/Window/Context.hpp>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int room_count = 500;
tolm::math::box<2, int> const screen({0, 0}, {1280, 720});

struct view_fixture {
    sf::Context context{sf::ContextSettings(24, 8, 0, 2, 0), 64, 64};
    tolm::diagnostics::stored_report report;
    tolm::io::native_file_system files{TOLM_RESOURCE_DIR};
    std::unique_ptr<tolm::content::content_manager> content;
    std::unique_ptr<tolm::client::world::level_view> view;
    std::unique_ptr<tolm::graphics::texture_render_target> target;
    tolm::game::testing::level_world world;

    view_fixture() {
        context.setActive(true);
        glewInit();
        content = std::make_unique<tolm::content::content_manager>(report, files);
        view = std::make_unique<tolm::client::world::level_view>(*content);
        target = std::make_unique<tolm::graphics::texture_render_target>(screen);
        world.add_file("mat/wall.mat", tolm::writers::mat_writer().add_texture(2, 2, {1, 2, 3, 4}).build());
        tolm::game::testing::level_text level;
        level.rooms = room_count;
        level.materials = {"wall.mat 1 1"};
        for (int s = 0; s < room_count * 6; ++s) {
            level.looks[s].material = 0;
        }
        world.start(level.build());
        auto& current = world.model().camera_model.current;
        current.position = {1.0f, 1.0f, 1.0f};
        current.look = {1.0f, 0.0f, 0.0f};
        current.up = {0.0f, 0.0f, 1.0f};
        current.sector = 0;
        view->model = &world.model();
        view->presenter = &world.presenter();
        target->set_render_target();
    }
};

void level_view_frame(benchmark::State& state) {
    view_fixture f;
    for (auto _ : state) {
        f.view->draw(tolm::utility::time(), screen, *f.target);
        glFinish();
    }
    state.counters["visible_sectors"] = static_cast<double>(f.view->get_visible_sectors().size());
}
BENCHMARK(level_view_frame)->Unit(benchmark::kMillisecond);

void level_view_visibility(benchmark::State& state) {
    view_fixture f;
    f.view->draw(tolm::utility::time(), screen, *f.target);
    for (auto _ : state) {
        f.view->compute_visible_sectors(screen);
        benchmark::DoNotOptimize(f.view->get_visible_sectors().size());
    }
    state.counters["visible_sectors"] = static_cast<double>(f.view->get_visible_sectors().size());
}
BENCHMARK(level_view_visibility)->Unit(benchmark::kMillisecond);

} // namespace
