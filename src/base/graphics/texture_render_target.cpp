/*
 * Builds an off-screen colour texture and depth renderbuffer around one framebuffer and manages
 * their lifetime. The constructor creates and attaches the objects, set_render_target then directs
 * drawing into them, and bind_texture makes the result available for sampling. The moves and the
 * destructor treat 0 as a handle that is not owned, so that each GL object is deleted by one
 * owner.
 */
#include "base/graphics/texture_render_target.hpp"

#include <GL/glew.h>
#include <utility>

namespace tolm::graphics {

texture_render_target::texture_render_target(math::box<2, int> const& size) : render_target(size) {
    int const width = size.width();
    int const height = size.height();

    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);

    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null pointer reserves storage without uploading pixels, so the contents are undefined
    // until something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // The default minifying filter needs mipmaps; with only level 0 present, the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);

    glGenRenderbuffers(1, &depth_buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_buffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, width, height);

    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_buffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);

    GLenum const draw_buffer = GL_COLOR_ATTACHMENT0;
    glDrawBuffers(1, &draw_buffer);
}

// The base is copied, but the handles are replaced by 0, which makes other's destructor delete
// nothing.
texture_render_target::texture_render_target(texture_render_target&& other) noexcept
    : render_target(other), framebuffer(std::exchange(other.framebuffer, 0)),
      depth_buffer(std::exchange(other.depth_buffer, 0)), texture(std::exchange(other.texture, 0)) {}

texture_render_target& texture_render_target::operator=(texture_render_target&& other) noexcept {
    if (this != &other) {
        // Frees the current objects first, as overwriting their names would leak them.
        release_texture();
        size = other.size;
        framebuffer = std::exchange(other.framebuffer, 0);
        depth_buffer = std::exchange(other.depth_buffer, 0);
        texture = std::exchange(other.texture, 0);
    }
    return *this;
}

texture_render_target::~texture_render_target() {
    release_texture();
}

void texture_render_target::set_render_target() {
    static_set_render_target();
}

void texture_render_target::static_set_render_target() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The viewport is not part of the framebuffer, so the previous target's size would stay in
    // force without this.
    glViewport(0, 0, size.width(), size.height());
}

void texture_render_target::bind_texture() const {
    glBindTexture(GL_TEXTURE_2D, texture);
}

void texture_render_target::release_texture() {
    // A target that owns nothing makes no GL call.
    if (framebuffer != 0) {
        glDeleteFramebuffers(1, &framebuffer);
    }
    if (texture != 0) {
        glDeleteTextures(1, &texture);
    }
    if (depth_buffer != 0) {
        glDeleteRenderbuffers(1, &depth_buffer);
    }
    framebuffer = 0;
    texture = 0;
    depth_buffer = 0;
}

} // namespace tolm::graphics
