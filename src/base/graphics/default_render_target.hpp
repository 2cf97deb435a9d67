/*
 * Describes the window as a render target, so that code can draw to it or to an off-screen target
 * through the same interface.
 */
#pragma once

#include "base/graphics/render_target.hpp"

namespace tolm::graphics {

// The window's own framebuffer.
class default_render_target : public render_target {
public:
    explicit default_render_target(math::box<2, int> const& size) : render_target(size) {}
    // Copying is harmless because only the size is held, no GL object.
    default_render_target(default_render_target const&) = default;
    default_render_target& operator=(default_render_target const&) = default;

    void set_render_target() override;
    void static_set_render_target();
};

} // namespace tolm::graphics
