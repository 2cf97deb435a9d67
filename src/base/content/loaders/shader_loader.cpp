/*
 * Builds a linked GL program from a JSON object. parse walks the keys and loads each named stage
 * through the content manager, whose cache lets several descriptions share one compiled stage.
 * Linking starts only once both stages are there. It needs a current GL context.
 */
#include "base/content/loaders/shader_loader.hpp"
#include "base/content/assets/shader.hpp"
#include "base/content/assets/shader_program.hpp"
#include "base/content/content_manager.hpp"
#include "base/content/loaders/info_log.hpp"
#include "base/content/loaders/shader_program_loader.hpp"
#include "base/io/exception.hpp"

#include <GL/glew.h>
#include <boost/format.hpp>
#include <string>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const shader_loader::asset_root_path = {"misc/glsl"};

namespace {
char const* const stage = "shader_loader";
}

std::unique_ptr<asset> shader_loader::parse(boost::filesystem::path const& filename,
                                            io::json_input_stream& stream, content_manager& manager,
                                            diagnostics::report& report) {
    // Shared by the errors reported below: it names the file, while the zeros stand in for a line
    // and column.
    diagnostics::error_location const location(filename, 0, 0, 0, 0);
    // These point to assets that the manager owns. They stay null until their key is read, and a
    // repeated key replaces the earlier choice.
    assets::shader_program const* vertex = nullptr;
    assets::shader_program const* fragment = nullptr;

    stream.assert_token("{");
    stream.advance_token();

    for (;;) {
        std::string const& token = stream.get_token();
        if (token.empty()) {
            throw io::json_invalid_format_exception();
        }
        if (token == "}") {
            // Nothing after the closing brace is read.
            break;
        }
        // Commas are skipped wherever a key could stand, so doubled and trailing ones are accepted
        // as well.
        if (token == ",") {
            stream.advance_token();
            continue;
        }

        // A copy, since key is still needed after the stream has moved on to the colon and the
        // value.
        std::string const key = token;
        stream.advance_token();
        stream.assert_token(":");
        stream.advance_token();
        std::string const value = stream.get_token();

        if (key == "vertex_program") {
            stream.advance_token();
            vertex = &manager.load<assets::shader_program>(value, GLenum{GL_VERTEX_SHADER});
        } else if (key == "fragment_program") {
            stream.advance_token();
            fragment = &manager.load<assets::shader_program>(value, GLenum{GL_FRAGMENT_SHADER});
        } else {
            report.add_error(stage, boost::str(boost::format("unknown shader parameter %s") % key), location);
            throw io::file_corrupt_exception();
        }
    }

    // Catches an empty object or one that names a single stage, before any GL object is created.
    if (vertex == nullptr || fragment == nullptr) {
        report.add_error(stage, "missing shader program", location);
        throw io::file_corrupt_exception();
    }

    GLuint const program = glCreateProgram();
    glAttachShader(program, vertex->get_id());
    glAttachShader(program, fragment->get_id());
    glLinkProgram(program);

    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // The log belongs to the program object, so it has to be read before glDeleteProgram.
        report.add_error(stage, get_program_info_log(program), location);
        glDeleteProgram(program);
        throw io::file_corrupt_exception();
    }

    return std::make_unique<assets::shader>(program);
}

} // namespace tolm::content::loaders
