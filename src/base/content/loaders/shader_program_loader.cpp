/*
 * Compiles one GLSL file into a GL shader object. deserialize reads the rest of the file, compiles
 * it as the stage type given to the constructor, and either wraps the shader name in an asset or
 * reports the driver's log and throws. It needs a current GL context.
 */
#include "base/content/loaders/shader_program_loader.hpp"
#include "base/content/assets/shader_program.hpp"
#include "base/content/loaders/info_log.hpp"
#include "base/content/read_whole_file.hpp"
#include "base/io/exception.hpp"

#include <GL/glew.h>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const shader_program_loader::asset_root_path = {"misc/glsl"};

std::unique_ptr<asset> shader_program_loader::deserialize(boost::filesystem::path const& filename,
                                                          io::read_only_file& file, content_manager&,
                                                          diagnostics::report& report) {
    // The source ends with a zero byte.
    std::vector<char> text = read_whole_file(file);
    // glShaderSource gets a null length array below, so it reads up to a zero byte and would run
    // past the buffer without this one.
    text.push_back('\0');

    GLuint const shader = glCreateShader(type);
    GLchar const* const source = text.data();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);

    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // Read the log before the delete, which may discard it with the shader.
        report.add_error("shader_program_loader", get_shader_info_log(shader),
                         diagnostics::error_location(filename, 0, 0, 0, 0));
        glDeleteShader(shader);
        throw io::file_corrupt_exception();
    }

    return std::make_unique<assets::shader_program>(shader);
}

} // namespace tolm::content::loaders
