#pragma once

#include <GL/glew.h>
#include <cstddef>
#include <vector>

namespace tolm::test {

// What a GL texture holds, read back through the 1.1 queries; each call binds
// the texture to GL_TEXTURE_2D.

inline GLint texture_parameter(GLuint name, GLenum parameter) {
    glBindTexture(GL_TEXTURE_2D, name);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

inline GLfloat texture_parameter_float(GLuint name, GLenum parameter) {
    glBindTexture(GL_TEXTURE_2D, name);
    GLfloat value = 0;
    glGetTexParameterfv(GL_TEXTURE_2D, parameter, &value);
    return value;
}

inline GLint level_parameter(GLuint name, GLint level, GLenum parameter) {
    glBindTexture(GL_TEXTURE_2D, name);
    GLint value = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, parameter, &value);
    return value;
}

// The level's texels as RGBA bytes, row after row.
inline std::vector<unsigned char> read_texels(GLuint name, GLint level = 0) {
    GLint const width = level_parameter(name, level, GL_TEXTURE_WIDTH);
    GLint const height = level_parameter(name, level, GL_TEXTURE_HEIGHT);
    std::vector<unsigned char> texels(std::size_t(width) * std::size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!texels.empty()) {
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    }
    return texels;
}

// The RGBA bytes of texel (x, y) of a texture width texels wide.
inline std::vector<unsigned char> texel(std::vector<unsigned char> const& texels, int width, int x, int y) {
    auto const start = texels.begin() + (std::ptrdiff_t(y) * width + x) * 4;
    return std::vector<unsigned char>(start, start + 4);
}

} // namespace tolm::test
