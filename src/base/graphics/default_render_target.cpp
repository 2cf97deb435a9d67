/*
 * Binds framebuffer 0, OpenGL's name for the window's framebuffer, and fits the viewport to the
 * stored size.
 */
#include "base/graphics/default_render_target.hpp"

#include <GL/glew.h>

namespace tolm::graphics {

void default_render_target::set_render_target() {
    static_set_render_target();
}

void default_render_target::static_set_render_target() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.width(), size.height());
}

} // namespace tolm::graphics
