#pragma once

#include "base/content/content_manager.hpp"
#include "base/math/box.hpp"
#include "base/math/matrix.hpp"
#include "base/math/vector.hpp"
#include "base/utility/randomizer.hpp"
#include "base/view.hpp"
#include "client/world/ceiling_shader.hpp"
#include "client/world/horizon_shader.hpp"
#include "client/world/light_shader.hpp"
#include "client/world/surface_shader.hpp"
#include "game/world/camera/camera_model.hpp"

#include <boost/range/irange.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tolm::content::assets {
class level_sector;
class material;
class sprite;
} // namespace tolm::content::assets

namespace tolm::game::world {
class level_model;
class level_presenter;
class surface;
namespace components {
class thing;
}
} // namespace tolm::game::world

namespace tolm::client::world {

class thing_mesh_node_visitor;
class pov_mesh_node_visitor;

// Layer 1: the running level seen from the current camera. Each frame it
// finds the sectors visible through drawable adjoins from the camera's
// sector, then draws opaque surfaces, the horizon and ceiling skies,
// translucent surfaces and things from far to near, one additive pass per
// light-emitting thing, and the first-person model over a cleared depth
// buffer. Things newly seen become sighted. It owns nothing of the level.
class level_view : public view {
public:
    using vector = math::vector<3, float>;
    using matrix = math::matrix<4, float>;

    // Loads the four level shaders through the frame's content manager.
    explicit level_view(content::content_manager& content);

    // Draws into the bound target; nothing at all while there is no model,
    // or for a box of no width or height.
    void draw(utility::time const& time, math::box<2, int> const& view_box,
              graphics::render_target& target) override;

    // The perspective of 70 degrees vertically, near 0.001, far 1024.
    static matrix make_projection(float aspect);
    // The look-at matrix of an orthonormal look and up.
    static matrix make_view(vector const& eye, vector const& look, vector const& up);
    // |t| t + (1 - |t|) d, the tint t of the camera's sector over the
    // dynamic tint d.
    static vector make_scene_tint(vector const& sector_tint, vector const& dynamic_tint);

    // The turn in degrees about the blade's own axis (local y of m) that
    // faces the blade's plane to the camera; 0 when the camera looks along
    // the blade.
    static float saber_turn(matrix const& m, vector const& camera_position);

    void compute_visible_sectors(math::box<2, int> const& view_box);
    void record_visible_special_surfaces();
    void record_visible_things();

    // The frame's collections, rebuilt by every draw.
    std::unordered_set<int> const& get_visible_sectors() const { return visible_sectors; }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> const& get_horizon_sky_surfaces() const {
        return horizon_sky_surfaces;
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> const& get_ceiling_sky_surfaces() const {
        return ceiling_sky_surfaces;
    }
    std::vector<std::tuple<std::uint32_t, std::uint32_t, float>> const& get_translucent_surfaces() const {
        return translucent_surfaces;
    }
    std::vector<std::pair<int, float>> const& get_visible_things() const { return visible_things; }

    game::world::level_presenter* presenter = nullptr;
    game::world::level_model* model = nullptr;

private:
    friend class thing_mesh_node_visitor;
    friend class pov_mesh_node_visitor;

    using box2d = std::array<double, 4>; // min x, min y, max x, max y
    using surface_range = boost::integer_range<std::size_t>;

    // The sector's surface indexes, kept inside the surface list.
    surface_range surfaces_of(content::assets::level_sector const& sector) const;

    void do_sector_vis(int sector, std::array<double, 16> const& projection, std::array<double, 16> const& view,
                       std::array<int, 4> const& viewport, box2d const& screen_box, vector const& eye,
                       vector const& look);

    // The view of the current camera's focus thing, from its eye, for a
    // camera that has computed no view.
    void look_from_focus();

    void upload_matrices(level_shader const& shader);
    void upload_model_matrix();
    void push_matrix();
    void concatenate_matrix(matrix const& m);
    void pop_matrix();

    void draw_visible_diffuse_surfaces();
    void draw_visible_sky_surfaces(math::box<2, int> const& view_box, vector const& tint);
    void draw_visible_translucent_surfaces_and_things();
    bool emits_light(game::world::components::thing const& thing, float& light, vector& position) const;

    void draw_surface(game::world::surface const& surface, int sector, float alpha);
    void draw_thing(game::world::components::thing const& thing, int id);
    void draw_sprite(game::world::components::thing const& thing, content::assets::sprite const& sprite,
                     float light);
    void draw_sprite(vector const& position, content::assets::material const* material, int cel, float width,
                     float height, int geometry_mode, int light_mode, float extra_light, vector const& offset,
                     float light);
    void draw_saber(content::assets::material const* tip_material, content::assets::material const* base_material,
                    float length, float base_radius, float tip_radius);
    void draw_pov_model();

    utility::randomizer randomizer;
    surface_shader surface;
    horizon_shader horizon;
    ceiling_shader ceiling;
    light_shader light;
    level_shader const* current_shader = nullptr;
    matrix projection_matrix;
    matrix view_matrix;
    std::deque<matrix> model_matrix_stack;
    std::unordered_set<int> visible_sectors = std::unordered_set<int>(10);
    std::unordered_set<int> sector_vis_path = std::unordered_set<int>(10);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> horizon_sky_surfaces;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ceiling_sky_surfaces;
    std::vector<std::tuple<std::uint32_t, std::uint32_t, float>> translucent_surfaces;
    std::vector<std::pair<int, float>> visible_things;
    // The ids of the pool at the start of record_visible_things.
    std::vector<int> thing_ids;
    std::size_t portal_entries = 0;
    // The camera's view of this frame.
    game::world::camera::current_camera_state camera;
};

} // namespace tolm::client::world
