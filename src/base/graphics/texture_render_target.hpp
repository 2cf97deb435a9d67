#pragma once

#include "base/graphics/render_target.hpp"

namespace tolm::graphics {

// An off-screen framebuffer with a depth renderbuffer whose colour goes to a
// texture. It owns its three GL objects; a moved-from target owns none.
class texture_render_target : public render_target {
public:
    // Leaves the new framebuffer, texture and renderbuffer bound.
    explicit texture_render_target(math::box<2, int> const& size);
    texture_render_target(texture_render_target&& other) noexcept;
    texture_render_target& operator=(texture_render_target&& other) noexcept;
    ~texture_render_target() override;

    void set_render_target() override;
    void static_set_render_target();

    // Binds the colour texture to GL_TEXTURE_2D of the active texture unit.
    void bind_texture() const;
    // Deletes the GL objects; the target holds none afterwards.
    void release_texture();

    unsigned int get_framebuffer() const { return framebuffer; }
    unsigned int get_depth_buffer() const { return depth_buffer; }
    unsigned int get_texture() const { return texture; }

private:
    unsigned int framebuffer = 0;
    unsigned int depth_buffer = 0;
    unsigned int texture = 0;
};

} // namespace tolm::graphics
