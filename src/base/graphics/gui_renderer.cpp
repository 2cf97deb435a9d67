/*
 * Queues textured rectangles and draws them in one pass with immediate-mode OpenGL. A view calls
 * begin, then the draw functions, then end; the texel and frame versions both reduce their input
 * to sprites with texture coordinates. The shader program is made current in begin and not again
 * in end, so no other program may be activated in between. The queue holds pointers to textures,
 * which are followed only in end.
 */
#include "base/graphics/gui_renderer.hpp"

#include "base/graphics/bind_texture.hpp"

#include <GL/glew.h>
#include <algorithm>
#include <functional>

namespace tolm::graphics {

namespace {

// Texture coordinate of texel t along an axis of size texels; a texture of no
// size (a font without a bitmap) gives 0 rather than a division by zero.
float texel_to_coordinate(int t, int size) {
    return size != 0 ? static_cast<float>(t) / static_cast<float>(size) : 0.0f;
}

// The vertex call comes last because it emits a vertex with the texture coordinate and colour
// current at that moment.
void emit_vertex(float s, float t, int x, int y) {
    glTexCoord2f(s, t);
    glColor3f(1.0f, 1.0f, 1.0f);
    glVertex3f(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

} // namespace

// The lookups use program, which works because it is declared before the locations and so
// initialised first. A name that is not an active uniform gives -1, and OpenGL silently ignores
// writes to that location.
gui_renderer::gui_shader::gui_shader(content::assets::shader const& shader)
    : program(shader.get_id()), model_matrix(glGetUniformLocation(program, "model_matrix")),
      view_matrix(glGetUniformLocation(program, "view_matrix")),
      projection_matrix(glGetUniformLocation(program, "projection_matrix")),
      diffuse(glGetUniformLocation(program, "diffuse")) {}

void gui_renderer::gui_shader::activate() const {
    glUseProgram(program);
    glUniform1i(diffuse, 0);
}

// Writes to whichever program is current, so activate has to come first; this holds for the other
// two matrices as well.
void gui_renderer::gui_shader::set_projection_matrix(math::matrix<4, float> const& m) const {
    glUniformMatrix4fv(projection_matrix, 1, GL_FALSE, m.data());
}

void gui_renderer::gui_shader::set_view_matrix(math::matrix<4, float> const& m) const {
    glUniformMatrix4fv(view_matrix, 1, GL_FALSE, m.data());
}

void gui_renderer::gui_shader::set_model_matrix(math::matrix<4, float> const& m) const {
    glUniformMatrix4fv(model_matrix, 1, GL_FALSE, m.data());
}

gui_renderer::gui_renderer(content::assets::shader const& shader) : shader(shader) {}

math::matrix<4, float> gui_renderer::make_projection(math::box<2, int> const& view_size) {
    // An empty box scales to nothing instead of dividing by zero.
    int const w = view_size.width();
    int const h = view_size.height();
    math::matrix<4, float> m;
    // For a view of 800 x 600, x is scaled by 0.0025 and y by about -0.00333. With the shifts of
    // -1 and 1 below, pixel (0, 0) lands at (-1, 1), (400, 300) at (0, 0) and (800, 600) at (1,
    // -1). Elements 12 and 13 hold the translation in the column-major order that the untransposed
    // upload expects.
    m[0] = w != 0 ? 2.0f / static_cast<float>(w) : 0.0f;
    m[5] = h != 0 ? -2.0f / static_cast<float>(h) : 0.0f;
    m[12] = -1.0f;
    m[13] = 1.0f;
    return m;
}

void gui_renderer::begin(math::box<2, int> const& view_size) {
    shader.activate();
    shader.set_projection_matrix(make_projection(view_size));
    shader.set_view_matrix(math::matrix<4, float>());
    shader.set_model_matrix(math::matrix<4, float>());
    sprites.clear();
}

void gui_renderer::draw_sprite(content::assets::texture const& texture, math::box<2, int> const& screen_box,
                               math::box<2, float> const& texture_box, int depth) {
    sprites.push_back({depth, &texture, screen_box, texture_box});
}

void gui_renderer::draw_sprite(content::assets::texture const& texture, math::box<2, int> const& screen_box,
                               math::box<2, int> const& source_box, int depth) {
    int const w = texture.get_size().width();
    int const h = texture.get_size().height();
    // The float box selects the other overload, which does the queueing. In a texture 64 texels
    // wide, a source from 16 to 32 becomes 0.25 to 0.5.
    draw_sprite(texture, screen_box,
                math::box<2, float>(
                    {texel_to_coordinate(source_box.min.x(), w), texel_to_coordinate(source_box.min.y(), h)},
                    {texel_to_coordinate(source_box.max.x(), w), texel_to_coordinate(source_box.max.y(), h)}),
                depth);
}

// The box should be at least 4 pixels wide and high: at exactly 4 the stretched pieces shrink to
// nothing, and below that the corners overlap and the centre turns inside out. For a box from (10,
// 10) to (110, 60), the centre covers (12, 12) to (108, 58) and is stretched from texels 2 to 6 of
// the template.
void gui_renderer::draw_frame(content::assets::texture const& texture, math::box<2, int> const& box,
                              math::vector<2, int> const& origin, int depth) {
    int const w = texture.get_size().width();
    int const h = texture.get_size().height();
    auto u = [&](int k) { return texel_to_coordinate(origin.x() + k, w); };
    auto v = [&](int k) { return texel_to_coordinate(origin.y() + k, h); };
    // Takes the screen corners in pixels first, then the template corners as texel offsets from
    // origin.
    auto piece = [&](int x0, int y0, int x1, int y1, int s0, int t0, int s1, int t1) {
        draw_sprite(texture, math::box<2, int>({x0, y0}, {x1, y1}),
                    math::box<2, float>({u(s0), v(t0)}, {u(s1), v(t1)}), depth);
    };

    int const x0 = box.min.x();
    int const y0 = box.min.y();
    int const x1 = box.max.x();
    int const y1 = box.max.y();
    piece(x0, y0, x0 + 2, y0 + 2, 0, 0, 2, 2);         // top-left corner
    piece(x0, y1 - 2, x0 + 2, y1, 0, 6, 2, 8);         // bottom-left corner
    piece(x1 - 2, y0, x1, y0 + 2, 6, 0, 8, 2);         // top-right corner
    piece(x1 - 2, y1 - 2, x1, y1, 6, 6, 8, 8);         // bottom-right corner
    piece(x0, y0 + 2, x0 + 2, y1 - 2, 0, 2, 2, 6);     // left edge
    piece(x0 + 2, y0, x1 - 2, y0 + 2, 2, 0, 6, 2);     // top edge
    piece(x1 - 2, y0 + 2, x1, y1 - 2, 6, 2, 8, 6);     // right edge
    piece(x0 + 2, y1 - 2, x1 - 2, y1, 2, 6, 6, 8);     // bottom edge
    piece(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 2, 2, 6, 6); // centre
}

// Does not empty the queue, so a second call without begin draws the same sprites again.
void gui_renderer::end() {
    // By depth, then by texture identity; equal keys keep their queue order.
    std::stable_sort(sprites.begin(), sprites.end(), [](sprite const& a, sprite const& b) {
        // Depth testing is off below, so this order alone decides what covers what: a higher depth
        // is drawn later, on top. Overlapping sprites with different textures need different
        // depths, since at equal depth the texture's address decides, not the order of the calls.
        if (a.depth != b.depth) {
            return a.depth < b.depth;
        }
        // std::less orders pointers to unrelated objects consistently, which the plain operator
        // does not promise.
        return std::less<content::assets::texture const*>()(a.texture, b.texture);
    });

    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Unit 0 is the one activate assigned to the diffuse sampler, so the binds below must go
    // there.
    glActiveTexture(GL_TEXTURE0);

    // A texture cannot be bound inside a triangle list, so each change of
    // texture closes the list and opens another.
    glBegin(GL_TRIANGLES);
    // Queued pointers come from references and are not null, so the first sprite always triggers a
    // bind. Sprites with textures A, A, B at one depth cause two binds.
    content::assets::texture const* current = nullptr;
    for (sprite const& s : sprites) {
        if (s.texture != current) {
            glEnd();
            bind_texture(*s.texture);
            glBegin(GL_TRIANGLES);
            current = s.texture;
        }
        int const x0 = s.screen_box.min.x();
        int const y0 = s.screen_box.min.y();
        int const x1 = s.screen_box.max.x();
        int const y1 = s.screen_box.max.y();
        float const s0 = s.texture_box.min.x();
        float const t0 = s.texture_box.min.y();
        float const s1 = s.texture_box.max.x();
        float const t1 = s.texture_box.max.y();
        // Two triangles share the diagonal from bottom left to top right; t0 goes with y0, which
        // keeps the image upright.
        emit_vertex(s0, t1, x0, y1);
        emit_vertex(s0, t0, x0, y0);
        emit_vertex(s1, t0, x1, y0);
        emit_vertex(s0, t1, x0, y1);
        emit_vertex(s1, t0, x1, y0);
        emit_vertex(s1, t1, x1, y1);
    }
    // Closes the last list, or the empty one opened before the loop when nothing was queued.
    glEnd();
}

} // namespace tolm::graphics
