/*
 * Fetches GL info logs through one template, to which the two public functions pass the query and
 * read functions for their kind of object.
 */
#include "base/content/loaders/info_log.hpp"

#include <GL/glew.h>

namespace tolm::content::loaders {

namespace {

template <typename GetParameter, typename GetLog>
std::string read_info_log(GLuint object, GetParameter get_parameter, GetLog get_log) {
    GLint length = 0;
    get_parameter(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length includes the closing zero: a length of 6 gives a 6-byte buffer, written becomes
    // 5, and the resize drops the zero.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    GLsizei written = 0;
    get_log(object, static_cast<GLsizei>(log.size()), &written, log.data());
    log.resize(static_cast<std::size_t>(written > 0 ? written : 0));
    return log;
}

} // namespace

std::string get_shader_info_log(unsigned int shader) {
    return read_info_log(shader, glGetShaderiv, glGetShaderInfoLog);
}

std::string get_program_info_log(unsigned int program) {
    return read_info_log(program, glGetProgramiv, glGetProgramInfoLog);
}

} // namespace tolm::content::loaders
