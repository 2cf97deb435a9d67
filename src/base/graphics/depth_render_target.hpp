#pragma once

#include "base/graphics/render_target.hpp"

namespace tolm::graphics {

// An off-screen framebuffer that only records depth, into a texture. It owns
// its two GL objects; a moved-from target owns none.
class depth_render_target : public render_target {
public:
    explicit depth_render_target(math::box<2, int> const& size);
    depth_render_target(depth_render_target&& other) noexcept;
    depth_render_target& operator=(depth_render_target&& other) noexcept;
    ~depth_render_target() override;

    void set_render_target() override;
    void static_set_render_target();

    // Binds the depth texture to GL_TEXTURE_2D of the active texture unit.
    void bind_texture() const;
    // Deletes the GL objects; the target holds none afterwards.
    void release_texture();

    unsigned int get_framebuffer() const { return framebuffer; }
    unsigned int get_texture() const { return texture; }

private:
    unsigned int framebuffer = 0;
    unsigned int texture = 0;
};

} // namespace tolm::graphics
