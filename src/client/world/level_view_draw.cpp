/*
 * Draws level surfaces, sky, things, sprites, sabers and the first-person model with
 * immediate-mode OpenGL. For models, draw_thing and draw_pov_model fill a visitor, push a
 * placement matrix and hand the visitor to the presenter's key walk, which reports meshes to
 * visit_mesh; from there draw_mesh emits the faces and draw_saber adds blades. All of this shares
 * the view's matrix stack, so pushes and pops must pair up. It also shares the GL texture units,
 * depth mask and polygon offset, which the sprite and saber code resets to fixed values rather
 * than to what it found.
 */
#include "client/world/level_view.hpp"
#include "client/world/pov_mesh_node_visitor.hpp"
#include "client/world/thing_mesh_node_visitor.hpp"

#include "base/graphics/bind_texture.hpp"
#include "base/math/rotation.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/assets/model.hpp"
#include "game/content/assets/puppet.hpp"
#include "game/content/assets/sprite.hpp"
#include "game/world/components/thing.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/keys/mesh_walk.hpp"
#include "game/world/level_model.hpp"
#include "game/world/level_presenter.hpp"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>

namespace tolm::client::world {

namespace {

using vector = math::vector<3, float>;
using matrix = math::matrix<4, float>;
using content::assets::material;

// These masks test different fields, so the two equal values do not clash: hidden_flag is for
// thingflags, translucent_face for a face's type, emits_light_flag for actorflags, and both saber
// masks for saber_flags.
constexpr std::int32_t hidden_flag = 0x10;
constexpr std::uint32_t translucent_face = 0x2;
constexpr std::int32_t emits_light_flag = 0x4;
constexpr std::int32_t saber_flag = 0x1;
constexpr std::int32_t second_saber_flag = 0x10;

// The cel a number shows: 0 below 0, else the number modulo the count. A
// material without cels shows none.
content::assets::material_cel const* cel_of(material const* m, long long number) {
    if (m == nullptr || m->cels.empty()) {
        return nullptr;
    }
    long long const count = static_cast<long long>(m->cels.size());
    // Negative numbers are caught before the modulo because % keeps the sign and would give an
    // index below zero. With 4 cels, 5 shows cel 1 and -3 shows cel 0.
    return &m->cels[static_cast<std::size_t>(number < 0 ? 0 : number % count)];
}

// Puts the colour texture on unit 0 and the light texture on unit 1, where the surface shader
// expects them. Call it before glBegin, since OpenGL does not allow texture binds between glBegin
// and glEnd.
void bind_cel(content::assets::material_cel const& cel) {
    glActiveTexture(GL_TEXTURE0);
    graphics::bind_texture(cel.diffuse);
    glActiveTexture(GL_TEXTURE1);
    graphics::bind_texture(cel.light);
}

vector normalised_or_zero(vector const& v) {
    float const l = math::length(v);
    // A NaN length fails the first test and an overflowed one the second, so callers can compare
    // the result with vector() to learn that there is no usable direction.
    return l > 0.0f && std::isfinite(l) ? v / l : vector();
}

// A rotation by degrees about an axis, from the half angle.
math::quaternion<float> half_angle_rotation(vector const& axis, float degrees) {
    // The factor is pi / 180. The axis must have unit length for the result to be a unit
    // quaternion: 90 degrees about x gives w and x of about 0.707.
    float const half = degrees * 0.017453292f * 0.5f;
    float const s = std::sin(half);
    return {std::cos(half), axis.x() * s, axis.y() * s, axis.z() * s};
}

// The base colour of things in a sector: its light times its colormap's
// tint, white without a colormap.
std::array<float, 4> thing_colour(game::world::level_model& model, int sector, float& light) {
    // The light also goes back untinted, for sprites. Ambient 0.4 plus extra 0.1 under a tint of
    // (1, 0.5, 0.5) gives light 0.5 and colour (0.5, 0.25, 0.25); a sector that is not found
    // leaves the light at 0 and the colour black.
    auto const* const s = model.find_sector(sector);
    vector tint(1.0f, 1.0f, 1.0f);
    light = 0.0f;
    if (s != nullptr) {
        if (s->colormap != nullptr) {
            tint = s->colormap->tint;
        }
        light = s->ambient_light + s->extra_light;
    }
    return {light * tint.x(), light * tint.y(), light * tint.z(), 1.0f};
}

// The faces of one mesh of a model, each a fan in the current model matrix.
void draw_mesh(content::assets::model const& model, int mesh_index, std::array<float, 4> const& colour) {
    // Only the first geoset is drawn. The model must have one, and the index must be valid in it,
    // because neither is checked here.
    auto const& mesh = model.geosets.front().meshes[static_cast<std::size_t>(mesh_index)];
    for (auto const& face : mesh.faces) {
        if (face.material < 0 || static_cast<std::size_t>(face.material) >= model.materials.size()) {
            continue;
        }
        // A material that did not load, or has no cels, draws nothing.
        material const* const m = model.materials[static_cast<std::size_t>(face.material)];
        auto const* const cel = cel_of(m, 0);
        if (cel == nullptr || face.vertices.size() < 3) {
            continue;
        }
        float const alpha = (face.type & translucent_face) != 0 ? 0.5f : 1.0f;
        float const w = static_cast<float>(m->size.width());
        float const h = static_cast<float>(m->size.height());
        // A face takes the sector's light only when both it and its mesh have a lighting mode; its
        // extra light is then added, so 0.3 with 0.2 gives 0.5. Otherwise 1 is added, and the
        // clamp turns a colour of 0 or more into full white.
        float const d = face.lighting_mode != 0 && mesh.lighting_mode != 0 ? face.extra_light : 1.0f;
        std::array<float, 3> rgb{};
        for (std::size_t c = 0; c < 3; ++c) {
            rgb[c] = std::clamp(colour[c] + d, 0.0f, 1.0f);
        }
        bind_cel(*cel);
        auto emit = [&](std::pair<std::uint32_t, std::uint32_t> const& corner) {
            vector const n = corner.first < mesh.vertex_normals.size() ? mesh.vertex_normals[corner.first] : vector();
            glNormal3f(n.x(), n.y(), n.z());
            auto const& tv = mesh.texture_vertices[corner.second];
            glTexCoord2f(tv.x() / w, tv.y() / h);
            glColor4f(rgb[0], rgb[1], rgb[2], alpha);
            auto const& p = mesh.vertices[corner.first];
            glVertex3f(p.x(), p.y(), p.z());
        };
        glBegin(GL_TRIANGLES);
        // Corner 0 is shared by every triangle: five corners give 0 1 2, 0 2 3 and 0 3 4. This is
        // correct for convex faces.
        for (std::size_t i = 2; i < face.vertices.size(); ++i) {
            emit(face.vertices[0]);
            emit(face.vertices[i - 1]);
            emit(face.vertices[i]);
        }
        glEnd();
    }
}

} // namespace

// Finds the angle in degrees about the blade's own y axis that turns its flat quad towards the
// camera. The camera direction is projected onto the plane across the blade, then measured from
// the z axis towards the x axis. With an identity matrix and the camera at (1, 0, 0), k is (1, 0,
// 0) and atan2(1, 0) gives 90.
float level_view::saber_turn(matrix const& m, vector const& camera_position) {
    // Subtracting the transformed origin removes the translation from the axes, and normalising
    // removes the scale, so only directions enter the angle.
    vector const o = m.transform(vector());
    vector const d = normalised_or_zero(m.transform(vector(0, 1, 0)) - o);
    vector const z = normalised_or_zero(m.transform(vector(0, 0, 1)) - o);
    vector const x = math::cross(d, z);
    vector k = camera_position - o;
    // Looking along the blade leaves no direction to turn to: no turn.
    k = normalised_or_zero(k - math::dot(k, d) * d);
    if (k == vector()) {
        return 0.0f;
    }
    return std::atan2(math::dot(k, x), math::dot(k, z)) * 57.29578f;
}

void level_view::draw_surface(game::world::surface const& surf, int sector, float alpha) {
    auto const& materials = model->level.materials;
    if (surf.material < 0 || static_cast<std::size_t>(surf.material) >= materials.size()) {
        return;
    }
    material const* const m = std::get<0>(materials[static_cast<std::size_t>(surf.material)]);
    // The cel comes from scripts: below 0 is the first, others wrap.
    auto const* const cel = cel_of(m, surf.cel);
    if (cel == nullptr || surf.vertices.size() < 3) {
        return;
    }
    float const w = static_cast<float>(m->size.width());
    float const h = static_cast<float>(m->size.height());
    bind_cel(*cel);

    auto const* const s = model->find_sector(sector);
    vector const tint = s != nullptr && s->colormap != nullptr ? s->colormap->tint : vector();
    float const sector_light = s != nullptr ? s->extra_light : 0.0f;
    auto const& vertices = model->level.vertices;
    auto const& texture_vertices = model->level.texture_vertices;
    auto emit = [&](std::tuple<int, int, float> const& corner) {
        auto const [vertex, texture_vertex, intensity] = corner;
        glNormal3f(surf.normal.x(), surf.normal.y(), surf.normal.z());
        // Texture coordinates are kept in texels and divided by the material's size below: 32 on a
        // 64 wide material becomes 0.5. A corner with no valid texture vertex, such as index -1,
        // uses the surface's offset alone.
        math::vector<2, float> uv = surf.texture_offset;
        if (texture_vertex >= 0 && static_cast<std::size_t>(texture_vertex) < texture_vertices.size()) {
            uv += texture_vertices[static_cast<std::size_t>(texture_vertex)];
        }
        glTexCoord2f(uv.x() / w, uv.y() / h);
        // Three lights add up before the tint: the surface's 0.1, the sector's 0.2 and the
        // corner's 0.5 make 0.8, which a tint of 0.5 lowers to 0.4. The sector's ambient light
        // takes no part here, unlike in thing_colour.
        float const k = surf.extra_light + sector_light + intensity;
        glColor4f(tint.x() * k, tint.y() * k, tint.z() * k, alpha);
        auto const& p = vertices[static_cast<std::size_t>(vertex)];
        glVertex3f(p.x(), p.y(), p.z());
    };
    glBegin(GL_TRIANGLES);
    for (std::size_t i = 2; i < surf.vertices.size(); ++i) {
        emit(surf.vertices[0]);
        emit(surf.vertices[i - 1]);
        emit(surf.vertices[i]);
    }
    glEnd();
}

// Draws the sky surfaces already gathered in the two lists, with depth writes on so that they also
// fill the depth buffer. Each list has its own shader, which is activated before the matrices are
// uploaded to it; an empty list leaves its shader untouched.
void level_view::draw_visible_sky_surfaces(math::box<2, int> const& view_box, vector const& tint) {
    glDepthMask(GL_TRUE);
    auto const& header = model->header;
    if (!horizon_sky_surfaces.empty()) {
        horizon.activate(tint, header.horizon_sky_offset, header.horizon_pixels_per_rev, header.horizon_distance,
                         view_box, camera.look);
        upload_matrices(horizon);
        for (auto const& [sector, index] : horizon_sky_surfaces) {
            draw_surface(model->surfaces[index], static_cast<int>(sector), 1.0f);
        }
    }
    if (!ceiling_sky_surfaces.empty()) {
        ceiling.activate(tint, header.ceiling_sky_offset, header.ceiling_sky_z);
        upload_matrices(ceiling);
        for (auto const& [sector, index] : ceiling_sky_surfaces) {
            draw_surface(model->surfaces[index], static_cast<int>(sector), 1.0f);
        }
    }
}

// A thing with a model is drawn by a mesh walk; its sprite is used only when it has no model. The
// sprite path comes before the presenter check, so sprites still draw without a presenter while
// models do not.
void level_view::draw_thing(game::world::components::thing const& thing, int id) {
    if ((thing.thingflags & hidden_flag) != 0 || id == camera.hidden_thing) {
        return;
    }
    float light = 0.0f;
    auto const colour = thing_colour(*model, thing.sector, light);
    if (thing.model3d == nullptr) {
        if (thing.sprite != nullptr) {
            draw_sprite(thing, *thing.sprite, light);
        }
        return;
    }
    if (presenter == nullptr) {
        return;
    }
    thing_mesh_node_visitor visitor{colour, *this};
    if (thing.puppet != nullptr) {
        // Translates a puppet joint into a mesh node, with -1 for a joint the puppet lacks.
        // Without a puppet the node fields keep their default of -1 too, so neither weapon nor
        // saber has a node to attach to.
        auto node_of = [&](int joint) {
            auto const found = thing.puppet->joints.find(joint);
            return found != thing.puppet->joints.end() ? found->second : -1;
        };
        visitor.weapon_node = node_of(3);
        // The second saber depends on the first flag as well: 0x11 gives two blades, while 0x10
        // alone gives none. The first blade shares joint 3 with the weapon mesh.
        if ((thing.saber_flags & saber_flag) != 0) {
            visitor.saber_node = node_of(3);
            if ((thing.saber_flags & second_saber_flag) != 0) {
                visitor.second_saber_node = node_of(4);
            }
        }
    }
    visitor.weapon_mesh = thing.weapon_mesh;
    visitor.saber_extension = thing.saber_extension;
    visitor.saber_base_radius = thing.saber_base_radius;
    visitor.saber_tip_radius = thing.saber_tip_radius;
    visitor.saber_base_material = thing.saber_base_material;
    visitor.saber_tip_material = thing.saber_tip_material;

    // The placement stays on the stack for the whole walk, so the node matrices build on the
    // thing's position and orientation. The pop must follow the walk, or later draws would inherit
    // this placement.
    push_matrix();
    concatenate_matrix(game::world::keys::get_placement_matrix(thing.position, thing.orient));
    presenter->get_keys().visit_mesh_node(visitor, *thing.model3d, thing.key_mix, 0, thing.puppet, thing.headpitch);
    pop_matrix();
}

void level_view::draw_sprite(game::world::components::thing const& thing, content::assets::sprite const& sprite,
                             float light) {
    auto const* const m = sprite.material;
    if (m == nullptr || m->cels.empty()) {
        return;
    }
    // Once through the cels over the thing's life; an age or timer that
    // gives no number shows the first cel.
    long long cel = 0;
    if (thing.timer > 0.0f) {
        double const count = static_cast<double>(m->cels.size());
        // With 8 cels, a timer of 2 and an age of 1, the step is 4. At age 2 the step is 8, which
        // wraps back to cel 0.
        double const step = std::floor(count * static_cast<double>(thing.age) / static_cast<double>(thing.timer));
        // Converting a non-finite double to an integer is undefined, so the cast is reached only
        // for finite steps. Wrapping first also keeps the value within the cel count, and a step
        // of -1 with 8 cels becomes 7.
        if (std::isfinite(step)) {
            double const wrapped = std::fmod(step, count);
            cel = static_cast<long long>(wrapped < 0.0 ? wrapped + count : wrapped);
        }
    }
    // The offset is given in camera axes: x to the right, y along the look direction and z up. It
    // therefore follows the camera instead of the thing's orientation.
    vector const right = math::cross(camera.look, camera.up);
    vector const offset = sprite.offset.x() * right + sprite.offset.y() * camera.look + sprite.offset.z() * camera.up;
    draw_sprite(thing.position, m, static_cast<int>(cel), sprite.width, sprite.height,
                static_cast<int>(sprite.geometry_mode), static_cast<int>(sprite.light_mode), sprite.extra_light,
                offset, light);
}

void level_view::draw_sprite(vector const& position, material const* m, int cel_number, float width, float height,
                             int, int light_mode, float extra_light, vector const& offset, float light) {
    auto const* const cel = cel_of(m, cel_number);
    if (cel == nullptr) {
        return;
    }
    // Light mode 0 means full brightness and ignores both light values. Otherwise they are summed,
    // so extra light 0.2 in a sector of 0.5 gives 0.7 on all three channels.
    float const i = light_mode != 0 ? extra_light + light : 1.0f;
    push_matrix();
    matrix placed = model_matrix_stack.back() * math::make_translation_matrix(position + offset);
    // Cancels the view's rotation so that the quad lies parallel to the screen. For a pure
    // rotation the transpose is the inverse, so copying the upper 3x3 part with rows and columns
    // swapped undoes it. Multiplying it on the right turns the quad about its own centre and
    // leaves its position alone.
    matrix const eye = view_matrix * placed;
    matrix facing;
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c < 3; ++c) {
            facing(r, c) = eye(c, r);
        }
    }
    model_matrix_stack.back() = placed * facing;
    upload_model_matrix();

    bind_cel(*cel);
    // The sprite is still depth tested but writes no depth, so its transparent parts cannot hide
    // what is drawn later. The positive polygon offset pushes its depth slightly away from the
    // viewer.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    float const x = width / 2.0f;
    float const y = height / 2.0f;
    std::array<std::array<float, 4>, 4> const corners{{{x, y, 1, 0}, {x, -y, 1, 1}, {-x, -y, 0, 1}, {-x, y, 0, 0}}};
    glBegin(GL_QUADS);
    for (int k = 0; k < 8; ++k) {
        // The second four run backwards, so the quad shows from both sides.
        auto const& c = corners[static_cast<std::size_t>(k < 4 ? k : 7 - k)];
        glNormal3f(0.0f, 1.0f, 0.0f);
        glTexCoord2f(c[2], c[3]);
        glColor4f(i, i, i, 1.0f);
        glVertex3f(c[0], c[1], 0.0f);
    }
    glEnd();
    glDepthMask(GL_TRUE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    pop_matrix();
}

// Draws a glow sprite at each end of the blade and a tapered quad between them, all in the current
// node's matrix with the blade along y from 0 to length. The glows are twice the radius wide and
// use light mode 0, so sector light does not dim them.
void level_view::draw_saber(material const* tip_material, material const* base_material, float length,
                            float base_radius, float tip_radius) {
    // A fresh random number shifts the texture along the blade on each call. The v coordinate runs
    // from r at the tip to r + 1 at the base, so the blade spans exactly one texture length
    // whatever r is.
    float const r = static_cast<float>(randomizer.draw());
    draw_sprite(vector(), tip_material, 0, 2.0f * base_radius, 2.0f * base_radius, 3, 0, 1.0f, vector(), 0.0f);
    draw_sprite(vector(0.0f, length, 0.0f), tip_material, 0, 2.0f * tip_radius, 2.0f * tip_radius, 3, 0, 1.0f,
                vector(), 0.0f);

    push_matrix();
    // The turn is measured from the node's matrix before it is concatenated, because saber_turn
    // works from the unturned blade axes. The camera position must be in the space that matrix
    // maps into.
    float const turn = saber_turn(model_matrix_stack.back(), camera.position);
    concatenate_matrix(math::make_rotation_matrix(turn, vector(0.0f, 1.0f, 0.0f)));
    if (auto const* const cel = cel_of(base_material, 0); cel != nullptr) {
        bind_cel(*cel);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.0f, 1.0f);
        std::array<std::array<float, 4>, 4> const corners{{{-tip_radius, length, 1, r},
                                                           {-base_radius, 0, 1, r + 1},
                                                           {base_radius, 0, 0, r + 1},
                                                           {tip_radius, length, 0, r}}};
        glBegin(GL_QUADS);
        for (auto const& c : corners) {
            glNormal3f(0.0f, 1.0f, 0.0f);
            glTexCoord2f(c[2], c[3]);
            glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            glVertex3f(c[0], c[1], 0.0f);
        }
        glEnd();
        glDepthMask(GL_TRUE);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    pop_matrix();
}

bool level_view::emits_light(game::world::components::thing const& thing, float& value, vector& position) const {
    // The actor's intensity counts only when its flag is set: light 0.5 with intensity 1 gives
    // 1.5, or 0.5 without the flag. The value is written even when the result is false, but the
    // position is not.
    value = thing.light + ((thing.actorflags & emits_light_flag) != 0 ? thing.lightintensity : 0.0f);
    // Written as a negated comparison so that NaN is refused along with zero and negative values.
    if (!(value > 0.0f)) {
        return false;
    }
    auto const& q = thing.orient;
    float const norm = q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z;
    // An orientation of no usable length leaves the offset unturned.
    position = thing.position + (std::isnormal(norm) ? q.transform(thing.lightoffset) : thing.lightoffset);
    return true;
}

void level_view::draw_pov_model() {
    auto const& cameras = model->camera_model;
    if (!camera.draw_pov_model || cameras.pov_model == nullptr || presenter == nullptr) {
        return;
    }
    // No local player (-1) has no first-person model to hold.
    auto const* const player = model->find_thing(presenter->get_local_player_thing());
    if (player == nullptr) {
        return;
    }
    float light = 0.0f;
    pov_mesh_node_visitor visitor{thing_colour(*model, player->sector, light), *this};
    // The node number is fixed because the walk below gets no puppet to look a joint up in. With
    // -1 the model is drawn without a blade.
    visitor.saber_node = (player->saber_flags & saber_flag) != 0 ? 5 : -1;
    visitor.saber_extension = player->saber_extension;
    visitor.saber_base_radius = player->saber_base_radius;
    visitor.saber_tip_radius = player->saber_tip_radius;
    visitor.saber_base_material = player->saber_base_material;
    visitor.saber_tip_material = player->saber_tip_material;

    auto const& offset = camera.pov_model_offset;
    // Applied from the right, the camera's offset turns come first (about y, then x, then z),
    // followed by the head pitch about x and the player's orientation. All the angles are in
    // degrees, and swapping factors would change the pose.
    auto const q = player->orient * half_angle_rotation(vector(1, 0, 0), player->headpitch) *
                   (half_angle_rotation(vector(0, 0, 1), offset.y()) * half_angle_rotation(vector(1, 0, 0), offset.x()) *
                    half_angle_rotation(vector(0, 1, 0), offset.z()));
    push_matrix();
    concatenate_matrix(game::world::keys::get_placement_matrix(player->position, q));
    presenter->get_keys().visit_mesh_node(visitor, *cameras.pov_model, cameras.pov_key_mix, 0, nullptr, 0.0f);
    pop_matrix();
}

void thing_mesh_node_visitor::push_matrix() {
    view.push_matrix();
}

void thing_mesh_node_visitor::concatenate_matrix(math::matrix<4, float> const& m) {
    view.concatenate_matrix(m);
}

void thing_mesh_node_visitor::pop_matrix() {
    view.pop_matrix();
}

void thing_mesh_node_visitor::visit_mesh(content::assets::model const& model, int mesh, int node) {
    draw_mesh(model, mesh, colour);
    // The weapon is walked under this node's matrix with a second visitor whose weapon and saber
    // fields keep their defaults. That visitor draws meshes only, so the weapon cannot attach
    // another weapon to itself.
    if (weapon_mesh != nullptr && node == weapon_node) {
        view.push_matrix();
        view.upload_model_matrix();
        thing_mesh_node_visitor weapon{colour, view};
        view.presenter->get_keys().visit_mesh_node(weapon, *weapon_mesh, -1, 0, nullptr, 0.0f);
        view.pop_matrix();
    }
    // This runs after the weapon's pop, so the blade is placed by the node and not by the weapon
    // mesh. Both materials are needed; one alone draws no blade.
    if (saber_base_material != nullptr && saber_tip_material != nullptr &&
        (node == saber_node || node == second_saber_node)) {
        view.draw_saber(saber_tip_material, saber_base_material, saber_extension, saber_base_radius,
                        saber_tip_radius);
    }
}

void pov_mesh_node_visitor::push_matrix() {
    view.push_matrix();
}

void pov_mesh_node_visitor::concatenate_matrix(math::matrix<4, float> const& m) {
    view.concatenate_matrix(m);
}

void pov_mesh_node_visitor::pop_matrix() {
    view.pop_matrix();
}

void pov_mesh_node_visitor::visit_mesh(content::assets::model const& model, int mesh, int node) {
    draw_mesh(model, mesh, colour);
    // Unlike the visitor for things, this one has a single saber node and no weapon mesh.
    if (saber_base_material != nullptr && saber_tip_material != nullptr && node == saber_node) {
        view.draw_saber(saber_tip_material, saber_base_material, saber_extension, saber_base_radius,
                        saber_tip_radius);
    }
}

} // namespace tolm::client::world
