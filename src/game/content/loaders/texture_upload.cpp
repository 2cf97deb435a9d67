/*
 * Creates an OpenGL texture from RGBA bytes and returns its name, which the caller has to delete.
 * It needs a current context and leaves the new texture bound; fuzzing builds make no GL call.
 */
#include "game/content/loaders/texture_upload.hpp"
#include "base/content/assets/texture.hpp"

#include <GL/glew.h>

namespace tolm::content::loaders {

unsigned int upload_rgba_texture(int width, int height, unsigned char const* rgba, bool mipmapped) {
#if TOLM_FUZZING
    (void)width;
    (void)height;
    (void)rgba;
    (void)mipmapped;
    return assets::texture::no_texture;
#else
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // This has to be set before the upload, since glTexImage2D then builds the smaller levels.
    // Without them a mipmap filter would leave the texture incomplete, hence the plain GL_LINEAR
    // in the other case.
    glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, mipmapped ? GL_TRUE : GL_FALSE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // The anisotropy limit is an extension's: asked for only where it exists.
    if (mipmapped && GLEW_EXT_texture_filter_anisotropic) {
        GLfloat max_anisotropy = 1.0f;
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &max_anisotropy);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, max_anisotropy);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
#endif
}

} // namespace tolm::content::loaders
