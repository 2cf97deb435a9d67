/*
 * Turns the level and its current camera into one frame. draw copies the camera, builds the
 * matrices, and has compute_visible_sectors walk the portals; the two record methods then read
 * visible_sectors to fill the sorted lists, so they must run after it. The drawing passes read
 * those lists, the light passes several times over. GL state and the bound program carry over from
 * pass to pass, so each pass sets what it depends on. The model matrix stack mirrors into the
 * shader that upload_matrices last named.
 */
#include "client/world/level_view.hpp"

#include "base/content/assets/shader.hpp"
#include "base/content/loaders/shader_loader.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"

#include <GL/glew.h>
#include <GL/glu.h>
#include <algorithm>
#include <cfloat>
#include <cmath>

namespace tolm::client::world {

namespace {

// Tested against a thing's thingflags, while horizon_sky_flag has the same value but is tested
// against a surface's surface_flags; the two are not interchangeable.
constexpr std::int32_t sighted_flag = 0x200;
constexpr std::uint32_t adjoin_visible = 0x1;
constexpr std::uint32_t horizon_sky_flag = 0x200;
constexpr std::uint32_t ceiling_sky_flag = 0x400;
constexpr std::uint32_t translucent_face = 0x2;

// No recursion of one frame enters more portals than this, however many
// paths a level's adjoins make (their number can grow exponentially).
constexpr std::size_t max_portal_entries = 1 << 16;

// Widens a matrix for gluProject, which takes doubles, keeping the element order. N must be at
// least the number of elements, 16 here, or the copy would run past the array.
template <std::size_t N>
std::array<double, N> to_doubles(math::matrix<4, float> const& m) {
    std::array<double, N> out{};
    std::copy(m.elements.begin(), m.elements.end(), out.begin());
    return out;
}

} // namespace

level_view::level_view(content::content_manager& content)
    : surface(content.load<content::assets::shader>("surface.glsl")),
      horizon(content.load<content::assets::shader>("horizon.glsl")),
      ceiling(content.load<content::assets::shader>("ceiling.glsl")),
      light(content.load<content::assets::shader>("light.glsl")) {}

level_view::matrix level_view::make_projection(float aspect) {
    double const near_plane = 0.001;
    double const far_plane = 1024.0;
    // 35 degrees is half the vertical angle. The near plane cancels out of the two scales below:
    // an aspect of 4/3 gives about 1.071 for (0, 0) and 1.428 for (1, 1).
    double const t = near_plane * std::tan(35.0 * 3.14159265358979323846 / 180.0);
    double const r = static_cast<double>(aspect) * t;
    matrix m;
    m(0, 0) = static_cast<float>(2.0 * near_plane / (2.0 * r));
    m(1, 1) = static_cast<float>(2.0 * near_plane / (2.0 * t));
    m(2, 2) = static_cast<float>(-(far_plane + near_plane) / (far_plane - near_plane));
    // Puts the negated eye-space z into w, so that the perspective divide shrinks what is farther
    // away. For that (3, 3) has to be 0 as well.
    m(3, 2) = -1.0f;
    m(2, 3) = static_cast<float>(-2.0 * far_plane * near_plane / (far_plane - near_plane));
    m(3, 3) = 0.0f;
    return m;
}

// Rows are right, up and backward, since GL looks along -z. A look of (0, 1, 0) with up (0, 0, 1)
// gives right (1, 0, 0). Nothing is normalised, so other inputs would scale or skew the view. The
// bottom row is not written and relies on a default matrix being the identity.
level_view::matrix level_view::make_view(vector const& eye, vector const& look, vector const& up) {
    vector const s = math::cross(look, up);
    vector const u = math::cross(s, look);
    matrix m;
    for (std::size_t c = 0; c < 3; ++c) {
        m(0, c) = s[c];
        m(1, c) = u[c];
        m(2, c) = -look[c];
    }
    // Moves the eye to the origin: with the eye at (0, -5, 0) looking along +y, the world's origin
    // lands at z = -5, five units ahead.
    m(0, 3) = -math::dot(s, eye);
    m(1, 3) = -math::dot(u, eye);
    m(2, 3) = math::dot(look, eye);
    return m;
}

level_view::vector level_view::make_scene_tint(vector const& sector_tint, vector const& dynamic_tint) {
    // The tint's length is its own weight. A tint of (0.6, 0, 0) adds 0.36 of red to 0.4 of the
    // dynamic tint, and a zero tint leaves the dynamic tint whole.
    float const strength = math::length(sector_tint);
    return strength * sector_tint + (1.0f - strength) * dynamic_tint;
}

// The shader must already be active, as the setters write to the bound program. It is remembered
// so that later changes of the stack reach the same program.
void level_view::upload_matrices(level_shader const& shader) {
    shader.set_projection_matrix(projection_matrix);
    shader.set_view_matrix(view_matrix);
    shader.set_model_matrix(model_matrix_stack.back());
    current_shader = &shader;
}

void level_view::upload_model_matrix() {
    if (current_shader != nullptr) {
        current_shader->set_model_matrix(model_matrix_stack.back());
    }
}

// Copies the top, so the current matrix stays the same and needs no upload.
void level_view::push_matrix() {
    model_matrix_stack.push_back(model_matrix_stack.back());
}

void level_view::concatenate_matrix(matrix const& m) {
    // Multiplied on the right: m acts on the points first, within the space set up by the matrices
    // before it.
    model_matrix_stack.back() = model_matrix_stack.back() * m;
    upload_model_matrix();
}

// Uploads the restored matrix again, as the program still holds the popped one. Each pop must
// match a push, for the bottom matrix has to stay for back() to read.
void level_view::pop_matrix() {
    model_matrix_stack.pop_back();
    upload_model_matrix();
}

void level_view::draw(utility::time const&, math::box<2, int> const& view_box, graphics::render_target&) {
    // A box of no width or height has no aspect: nothing is drawn.
    if (model == nullptr || view_box.width() <= 0 || view_box.height() <= 0) {
        return;
    }
    // A copy, so that look_from_focus can fill in a view without changing the model.
    camera = model->camera_model.current;
    // Before the camera has computed a view, its focus thing's eye is seen
    // from; without either there is no direction to see in.
    float look_length = math::length(camera.look);
    // Written as a negation so that a NaN length takes this branch too.
    if (!(look_length > 0.0f)) {
        look_from_focus();
        look_length = math::length(camera.look);
    }
    if (!(look_length > 0.0f) || !std::isfinite(look_length)) {
        return;
    }

    glDisable(GL_STENCIL_TEST);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    // The light passes draw the same geometry again at the same depth, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    // The record methods only append, so last frame's entries must go first.
    horizon_sky_surfaces.clear();
    ceiling_sky_surfaces.clear();
    translucent_surfaces.clear();
    visible_things.clear();

    float const aspect = static_cast<float>(view_box.width()) / static_cast<float>(view_box.height());
    projection_matrix = make_projection(aspect);
    view_matrix = make_view(camera.position, camera.look, camera.up);
    model_matrix_stack.assign(1, matrix());

    compute_visible_sectors(view_box);
    record_visible_special_surfaces();
    record_visible_things();

    auto const* const camera_sector = model->find_sector(camera.sector);
    vector const sector_tint = camera_sector != nullptr ? camera_sector->tint : vector();
    vector const dynamic_tint(model->dynamic_tint[0], model->dynamic_tint[1], model->dynamic_tint[2]);
    vector const tint = make_scene_tint(sector_tint, dynamic_tint);

    // Opaque surfaces.
    surface.activate(tint);
    upload_matrices(surface);
    // The light passes leave blending on, so it is still on from the frame before.
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    draw_visible_diffuse_surfaces();

    draw_visible_sky_surfaces(view_box, tint);

    // Translucent surfaces and things, far to near.
    glEnable(GL_BLEND);
    surface.activate(tint);
    upload_matrices(surface);
    draw_visible_translucent_surfaces_and_things();

    // One additive pass per light.
    auto light_passes = [&](auto&& draw_lit) {
        // A destination factor of one adds each light to the picture already there instead of
        // covering it.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glEnable(GL_BLEND);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        for (auto const& [id, distance] : visible_things) {
            auto const* const thing = model->find_thing(id);
            float value = 0.0f;
            vector position;
            if (thing == nullptr || !emits_light(*thing, value, position)) {
                continue;
            }
            // The thing's light value serves as both radius and intensity: a value of 2 uploads an
            // inverse squared radius of 0.25 and an intensity of 2.
            light.activate(position, camera.position, value, value);
            upload_matrices(light);
            draw_lit();
        }
    };
    light_passes([&] {
        glDepthMask(GL_TRUE);
        draw_visible_diffuse_surfaces();
        draw_visible_translucent_surfaces_and_things();
    });

    // The first-person model over the scene, then its lights.
    glDepthMask(GL_TRUE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The clear obeys the depth mask, which the translucent pass leaves off, hence the glDepthMask
    // above. With the depth gone, scene geometry close to the eye cannot cut into the first-person
    // model.
    glClear(GL_DEPTH_BUFFER_BIT);
    // Any light pass has left the light program bound, so the surface program, its tint and its
    // matrices are set again.
    surface.activate(tint);
    upload_matrices(surface);
    draw_pov_model();
    light_passes([&] { draw_pov_model(); });

    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// Leaves the camera as it was when the camera index is out of range or the focus thing is gone;
// draw then finds no usable look and stops.
void level_view::look_from_focus() {
    auto const& cameras = model->camera_model;
    if (cameras.current_camera < 0 || static_cast<std::size_t>(cameras.current_camera) >= cameras.cameras.size()) {
        return;
    }
    auto const& state = cameras.cameras[static_cast<std::size_t>(cameras.current_camera)];
    auto const* const focus = model->find_thing(state.focus);
    if (focus == nullptr) {
        return;
    }
    auto const& q = focus->orient;
    float const norm = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    // False for a zero, subnormal, infinite or NaN norm. Such an orientation cannot turn a vector
    // meaningfully, so the view falls back to looking along +y with +z up.
    bool const turns = std::isnormal(norm);
    camera.position = focus->position + focus->eyeoffset;
    camera.look = turns ? q.transform(vector(0, 1, 0)) : vector(0, 1, 0);
    camera.up = turns ? q.transform(vector(0, 0, 1)) : vector(0, 0, 1);
    camera.sector = focus->sector;
    camera.hidden_thing = state.draw_focus ? utility::entity_id(-1) : state.focus;
    camera.draw_pov_model = state.draw_pov_model;
}

// Needs the camera and both matrices of this frame. It starts from the GL viewport, not the box
// passed in, because gluProject answers in window coordinates. A viewport of 10, 20, 640, 480
// becomes the box 10, 20 to 650, 500.
void level_view::compute_visible_sectors(math::box<2, int> const&) {
    auto const projection = to_doubles<16>(projection_matrix);
    auto const view = to_doubles<16>(view_matrix);
    std::array<int, 4> viewport{};
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    box2d const start{static_cast<double>(viewport[0]), static_cast<double>(viewport[1]),
                      static_cast<double>(viewport[0] + viewport[2]),
                      static_cast<double>(viewport[1] + viewport[3])};

    sector_vis_path.clear();
    visible_sectors.clear();
    portal_entries = 0;
    // A camera outside every sector sees nothing of the level.
    if (model->find_sector(camera.sector) == nullptr) {
        return;
    }
    visible_sectors.insert(camera.sector);
    do_sector_vis(camera.sector, projection, view, viewport, start, camera.position, camera.look);
}

// Walks depth first through the adjoins, narrowing the screen box at every portal it can measure.
// sector_vis_path holds just the sectors on the way to this one, which stops loops yet lets a
// sector be entered again by another route, where a different box may reveal more. Callers check
// the sector with find_sector first, as it is used as an index here.
void level_view::do_sector_vis(int sector, std::array<double, 16> const& projection,
                               std::array<double, 16> const& view, std::array<int, 4> const& viewport,
                               box2d const& screen_box, vector const& eye, vector const& look) {
    sector_vis_path.insert(sector);
    auto const& s = model->sectors[static_cast<std::size_t>(sector)];
    auto const& vertices = model->level.vertices;
    for (auto const index : surfaces_of(s)) {
        auto const& surf = model->surfaces[index];
        if (surf.adjoin < 0 || static_cast<std::size_t>(surf.adjoin) >= model->adjoins.size()) {
            continue;
        }
        // The sector behind is a number from the file: checked before use.
        int const next = surf.adjoined_sector;
        if (model->find_sector(next) == nullptr || sector_vis_path.count(next) != 0) {
            continue;
        }
        if ((model->adjoins[static_cast<std::size_t>(surf.adjoin)].flags & adjoin_visible) == 0) {
            continue;
        }
        if (surf.vertices.empty()) {
            continue;
        }
        vector const p = vertices[static_cast<std::size_t>(std::get<0>(surf.vertices.front()))];
        // Skips a portal seen from its back. A single vertex is enough to place the plane, and an
        // eye exactly on it, giving 0, still passes.
        if (math::dot(eye - p, surf.normal) < 0.0f) {
            continue;
        }

        // Starts inside out, so the first projected corner replaces all four values.
        box2d portal{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
        bool behind = false;
        bool projected = false;
        for (auto const& corner : surf.vertices) {
            vector const v = vertices[static_cast<std::size_t>(std::get<0>(corner))];
            // A corner behind the eye would project to a mirrored place and spoil the box, so it
            // is left out and only noted.
            if (math::dot(look, v - eye) < 0.0f) {
                behind = true;
                continue;
            }
            double x = 0.0, y = 0.0, z = 0.0;
            // A corner on the eye's own plane has no place on the screen.
            if (gluProject(v.x(), v.y(), v.z(), view.data(), projection.data(), viewport.data(), &x, &y, &z) ==
                GL_FALSE) {
                behind = true;
                continue;
            }
            portal[0] = std::min(portal[0], x);
            portal[1] = std::min(portal[1], y);
            portal[2] = std::max(portal[2], x);
            portal[3] = std::max(portal[3], y);
            projected = true;
        }
        if (!projected || portal_entries >= max_portal_entries) {
            continue;
        }
        // With a corner missing, the measured box may be too small. The parent's box is passed on
        // unchanged, which may show too much but does not lose a visible sector.
        if (behind) {
            ++portal_entries;
            visible_sectors.insert(next);
            do_sector_vis(next, projection, view, viewport, screen_box, eye, look);
            continue;
        }
        if (portal[0] > screen_box[2] || screen_box[0] > portal[2] || portal[1] > screen_box[3] ||
            screen_box[1] > portal[3]) {
            continue;
        }
        // The overlap of both boxes: a screen of 0, 0 to 640, 480 and a portal of 600, 100 to 700,
        // 300 leave 600, 100 to 640, 300.
        box2d const inner{std::max(portal[0], screen_box[0]), std::max(portal[1], screen_box[1]),
                          std::min(portal[2], screen_box[2]), std::min(portal[3], screen_box[3])};
        ++portal_entries;
        visible_sectors.insert(next);
        do_sector_vis(next, projection, view, viewport, inner, eye, look);
    }
    // Takes the sector off the path only; it stays in visible_sectors.
    sector_vis_path.erase(sector);
}

level_view::surface_range level_view::surfaces_of(content::assets::level_sector const& sector) const {
    // Kept inside the surface list whatever the sector says.
    std::size_t const count = model->surfaces.size();
    // With 10 surfaces, a first of 8 and a count of 5 give 8 and 9. Negative numbers count as 0,
    // and a first past the end gives an empty range.
    std::size_t const first = std::min<std::size_t>(static_cast<std::size_t>(std::max(sector.first_surface, 0)), count);
    std::size_t const last =
        std::min<std::size_t>(first + static_cast<std::size_t>(std::max(sector.surface_count, 0)), count);
    return boost::irange(first, last);
}

void level_view::record_visible_special_surfaces() {
    auto const& vertices = model->level.vertices;
    for (int const sector : visible_sectors) {
        for (auto const index : surfaces_of(model->sectors[static_cast<std::size_t>(sector)])) {
            auto const& surf = model->surfaces[index];
            if (surf.geometry_mode == 0) {
                continue;
            }
            auto const entry = std::make_pair(static_cast<std::uint32_t>(sector), static_cast<std::uint32_t>(index));
            // The adjoin is tested before the sky flags, so a portal surface goes to the
            // translucent list whatever its flags. With both sky flags set, the horizon wins. What
            // matches none of the three is left to draw_visible_diffuse_surfaces, whose test must
            // stay the complement of this one.
            if (surf.adjoin >= 0) {
                translucent_surfaces.emplace_back(entry.first, entry.second, 0.0f);
            } else if ((surf.surface_flags & horizon_sky_flag) != 0) {
                horizon_sky_surfaces.push_back(entry);
            } else if ((surf.surface_flags & ceiling_sky_flag) != 0) {
                ceiling_sky_surfaces.push_back(entry);
            }
        }
    }
    vector const eye = camera.position;
    for (auto& [sector, index, distance] : translucent_surfaces) {
        auto const& surf = model->surfaces[index];
        if (!surf.vertices.empty()) {
            vector const p = vertices[static_cast<std::size_t>(std::get<0>(surf.vertices.front()))];
            // The sort key is the eye's distance from the surface's plane, not from a point on it.
            // A surface without vertices keeps 0.
            distance = math::dot(eye - p, surf.normal);
        }
    }
    std::sort(translucent_surfaces.begin(), translucent_surfaces.end(),
              [](auto const& a, auto const& b) { return std::get<2>(a) > std::get<2>(b); });
}

void level_view::record_visible_things() {
    vector const eye = camera.position;
    // A sighted handler may create or destroy things: the walk goes over the
    // ids the pool held at its start, each looked up again.
    thing_ids.clear();
    for (auto const& entry : model->ecs.get_pool<game::world::components::thing>()) {
        thing_ids.push_back(entry.entity);
    }
    for (int const id : thing_ids) {
        auto const* const thing = model->find_thing(id);
        if (thing == nullptr || visible_sectors.count(thing->sector) == 0) {
            continue;
        }
        visible_things.emplace_back(id, math::length(thing->position - eye));
        if ((thing->thingflags & sighted_flag) == 0 && presenter != nullptr) {
            // Comes last in the loop because the handler may destroy the thing, after which the
            // pointer must not be used. The flag is not set here, so a thing still lacking it is
            // reported again next frame.
            presenter->thing_sighted(id);
        }
    }
    std::sort(visible_things.begin(), visible_things.end(),
              [](auto const& a, auto const& b) { return a.second > b.second; });
}

void level_view::draw_visible_diffuse_surfaces() {
    glDepthMask(GL_TRUE);
    // The set has no order, which does not matter here, as the depth test sorts out opaque
    // surfaces.
    for (int const sector : visible_sectors) {
        for (auto const index : surfaces_of(model->sectors[static_cast<std::size_t>(sector)])) {
            auto const& surf = model->surfaces[index];
            if (surf.geometry_mode != 0 && surf.adjoin < 0 &&
                (surf.surface_flags & (horizon_sky_flag | ceiling_sky_flag)) == 0) {
                draw_surface(surf, sector, 1.0f);
            }
        }
    }
}

// Merges two lists already sorted from far to near. Surfaces at 9 and 4 with things at 6 and 4
// draw as surface 9, thing 6, thing 4, surface 4: on a tie the thing goes first.
void level_view::draw_visible_translucent_surfaces_and_things() {
    auto draw_next_surface = [&](std::tuple<std::uint32_t, std::uint32_t, float> const& entry) {
        // Both kinds alternate, so each draw sets its own state. Surfaces are tested against depth
        // but do not write it, so they hide nothing drawn after them; things do write it, and show
        // both sides of their faces.
        glDepthMask(GL_FALSE);
        glEnable(GL_CULL_FACE);
        auto const& surf = model->surfaces[std::get<1>(entry)];
        draw_surface(surf, static_cast<int>(std::get<0>(entry)), (surf.face_flags & translucent_face) != 0 ? 0.5f : 1.0f);
    };
    auto draw_next_thing = [&](std::pair<int, float> const& entry) {
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        // Built this frame; a thing gone since is passed over.
        if (auto const* const thing = model->find_thing(entry.first); thing != nullptr) {
            draw_thing(*thing, entry.first);
        }
    };
    std::size_t s = 0;
    std::size_t t = 0;
    while (s < translucent_surfaces.size() && t < visible_things.size()) {
        if (std::get<2>(translucent_surfaces[s]) > visible_things[t].second) {
            draw_next_surface(translucent_surfaces[s++]);
        } else {
            draw_next_thing(visible_things[t++]);
        }
    }
    // One list has run out by now, so at most one of these two loops draws anything.
    while (t < visible_things.size()) {
        draw_next_thing(visible_things[t++]);
    }
    while (s < translucent_surfaces.size()) {
        draw_next_surface(translucent_surfaces[s++]);
    }
    // Depth writes stay off on return, so a caller that goes on to write or clear depth must turn
    // them on again.
    glDepthMask(GL_FALSE);
    glEnable(GL_CULL_FACE);
}

} // namespace tolm::client::world
