/*
 * Ties one GL texture name to one owner at a time, so that the owner's destructor deletes it
 * exactly once.
 */
#include "base/content/assets/texture.hpp"

#include <GL/glew.h>

namespace tolm::content::assets {

texture::texture(unsigned int id, math::box<2, int> const& size) : id(id), size(size) {}

texture::texture(texture&& other) noexcept : id(other.id), size(other.size) {
    // Without this, both destructors would delete the same name.
    other.id = no_texture;
}

texture::~texture() {
    if (id != no_texture) {
        GLuint const name = id;
        glDeleteTextures(1, &name);
        id = no_texture;
    }
}

void texture::bind_texture() const {
    glBindTexture(GL_TEXTURE_2D, id);
}

} // namespace tolm::content::assets
