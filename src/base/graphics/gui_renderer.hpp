#pragma once

#include "base/content/assets/shader.hpp"
#include "base/content/assets/texture.hpp"
#include "base/math/box.hpp"
#include "base/math/matrix.hpp"
#include "base/math/vector.hpp"

#include <vector>

namespace tolm::graphics {

// Draws the 2D sprites of a GUI view: textured rectangles in window pixels,
// origin at the top left, y growing downwards. Sprites are queued with a
// depth during a view's draw and drawn together at its end, in ascending
// depth and, within a depth, grouped by texture, so that each run of one
// texture binds it once and opens one triangle list.
class gui_renderer {
public:
    // The GUI program with its uniforms, looked up once by name.
    class gui_shader {
    public:
        explicit gui_shader(content::assets::shader const& shader);

        // Makes the program current with "diffuse" sampling texture unit 0.
        void activate() const;
        void set_projection_matrix(math::matrix<4, float> const& m) const;
        void set_view_matrix(math::matrix<4, float> const& m) const;
        void set_model_matrix(math::matrix<4, float> const& m) const;

    private:
        unsigned int program;
        int model_matrix;
        int view_matrix;
        int projection_matrix;
        int diffuse;
    };

    // One queued sprite; the texture box is in texture coordinates, 0 to 1
    // spanning the whole texture, its t0 edge drawn at the screen box's top.
    struct sprite {
        int depth;
        content::assets::texture const* texture;
        math::box<2, int> screen_box;
        math::box<2, float> texture_box;
    };

    // The shader and every queued texture must outlive the draw.
    explicit gui_renderer(content::assets::shader const& shader);

    // Activates the shader with the projection of the box, identity view and
    // model matrices, and empties the queue.
    void begin(math::box<2, int> const& view_size);

    void draw_sprite(content::assets::texture const& texture, math::box<2, int> const& screen_box,
                     math::box<2, float> const& texture_box, int depth);
    // The source box is in texels of the texture.
    void draw_sprite(content::assets::texture const& texture, math::box<2, int> const& screen_box,
                     math::box<2, int> const& source_box, int depth);
    // Nine sprites around and inside the box from the 8 x 8 texel template
    // whose top-left texel is origin: 2-pixel corners, stretched edges and
    // centre.
    void draw_frame(content::assets::texture const& texture, math::box<2, int> const& box,
                    math::vector<2, int> const& origin, int depth);

    // Draws the queue and keeps it until the next begin; the GL state it
    // sets is left as it is.
    void end();

    // The queue, in drawing order once end has run.
    std::vector<sprite> const& get_sprites() const { return sprites; }

    // Maps pixel (x, y, z) of the box to (2x / w - 1, 1 - 2y / h, z).
    static math::matrix<4, float> make_projection(math::box<2, int> const& view_size);

private:
    std::vector<sprite> sprites;
    gui_shader shader;
};

} // namespace tolm::graphics
