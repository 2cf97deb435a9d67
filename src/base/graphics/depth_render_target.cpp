/*
 * Creates, binds, moves and deletes a framebuffer with a depth texture attached. Each GL name has
 * one owner, and 0 marks a name that is not owned, which is what moving and releasing rely on. A
 * GL context must be current whenever a target is built, bound or destroyed while it owns objects.
 */
#include "base/graphics/depth_render_target.hpp"

#include <GL/glew.h>
#include <utility>

namespace tolm::graphics {

// Leaves the new framebuffer and texture bound, so the caller has to bind its own target again
// before drawing elsewhere.
depth_render_target::depth_render_target(math::box<2, int> const& size) : render_target(size) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size.width(), size.height(), 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison off, sampling returns the stored depth itself; the intensity mode then puts
    // it in all four channels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    glTexParameteri(GL_TEXTURE_2D, GL_DEPTH_TEXTURE_MODE, GL_INTENSITY);

    // The layered attachment call needs GL 3.2; the 2D one attaches the same
    // level of a 2D texture where it is missing.
    if (glFramebufferTexture != nullptr) {
        glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, texture, 0);
    } else {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    }
    // There is no colour attachment, so colour output is switched off for this framebuffer.
    glDrawBuffer(GL_NONE);
}

// The zeros left in the source keep its destructor from deleting the objects taken over here. Its
// size is copied and stays.
depth_render_target::depth_render_target(depth_render_target&& other) noexcept
    : render_target(other), framebuffer(std::exchange(other.framebuffer, 0)),
      texture(std::exchange(other.texture, 0)) {}

depth_render_target& depth_render_target::operator=(depth_render_target&& other) noexcept {
    // Without this check, a self-assignment would delete the target's own objects.
    if (this != &other) {
        release_texture();
        size = other.size;
        framebuffer = std::exchange(other.framebuffer, 0);
        texture = std::exchange(other.texture, 0);
    }
    return *this;
}

depth_render_target::~depth_render_target() {
    release_texture();
}

void depth_render_target::set_render_target() {
    static_set_render_target();
}

void depth_render_target::static_set_render_target() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, size.width(), size.height());
}

void depth_render_target::bind_texture() const {
    glBindTexture(GL_TEXTURE_2D, texture);
}

void depth_render_target::release_texture() {
    // A target that owns nothing makes no GL call.
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
    }
    if (texture != 0) {
        glDeleteTextures(1, &texture);
    }
    framebuffer = 0;
    texture = 0;
}

} // namespace tolm::graphics
