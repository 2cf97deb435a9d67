/*
 * Loads shader descriptions through a content_manager over in-memory files and checks the linked
 * program, the reports and the exceptions that come out. The fixture stores two valid stages under
 * misc/glsl; tests add descriptions beside them and load by bare name, which the manager resolves
 * to that folder. Shader names read back from GL are compared with those the manager gives for the
 * stage files, which shows both what was linked and that stages are shared. The last test uses the
 * real resource folder instead of the memory files.
 */
#include "base/content/assets/shader.hpp"
#include "base/content/assets/shader_program.hpp"
#include "base/content/content_manager.hpp"
#include "base/content/loaders/shader_loader.hpp"
#include "base/content/loaders/shader_program_loader.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/io/exception.hpp"
#include "base/io/native_file_system.hpp"
#include "support/gl_context.hpp"
#include "support/memory_file_system.hpp"

#include <string>
#include <vector>

namespace {

using tolm::content::assets::shader;
using tolm::content::assets::shader_program;
using tolm::diagnostics::error_level;

char const* const vertex_source = "#version 110\n"
                                  "void main() { gl_Position = gl_Vertex; }\n";
char const* const fragment_source = "#version 110\n"
                                    "void main() { gl_FragColor = vec4(1.0); }\n";

class shader_loader_test : public tolm::test::gl_context_test {
protected:
    void SetUp() override {
        gl_context_test::SetUp();
        files.add("misc/glsl/plain.vert", vertex_source).add("misc/glsl/plain.frag", fragment_source);
    }

    // Drops the manager before the fixture itself is destroyed, because deleting GL objects needs
    // a current context.
    void TearDown() override { manager.reset(); }

    // Reads the attached shader names back from GL. The array has room for 4, twice what a
    // description links, so an extra stage shows up in a comparison instead of being cut off;
    // count trims the result to what GL wrote.
    std::vector<GLuint> attached(shader const& program) const {
        GLuint names[4] = {};
        GLsizei count = 0;
        glGetAttachedShaders(program.get_id(), 4, &count, names);
        return std::vector<GLuint>(names, names + count);
    }

    // Gives the GL name of a stage by asking the same manager for it. Type 0 is no shader type
    // that GL can create, so call this after the description has been loaded: the manager then
    // returns the stage it already holds, and its name can be compared with an attached one.
    GLuint stage(char const* name) { return manager->load<shader_program>(name, GLenum{0}).get_id(); }

    tolm::diagnostics::stored_report report;
    tolm::test::memory_file_system files;
    // Must stay declared after report and files: members are initialised in declaration order and
    // this initialiser uses both.
    std::unique_ptr<tolm::content::content_manager> manager =
        std::make_unique<tolm::content::content_manager>(report, files);
};

TEST_F(shader_loader_test, a_description_links_its_two_stages_vertex_first_whatever_their_order) {
    files.add("misc/glsl/a.glsl", R"({"vertex_program": "plain.vert", "fragment_program": "plain.frag"})")
        .add("misc/glsl/b.glsl",
             R"({ "fragment_program" : "plain.frag" , "vertex_program" : "plain.vert" })");

    shader const& a = manager->load<shader>("a.glsl");
    shader const& b = manager->load<shader>("b.glsl");

    GLint linked = GL_FALSE;
    glGetProgramiv(b.get_id(), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    // The descriptions share their stages but still give two separate programs.
    EXPECT_NE(a.get_id(), b.get_id());
    // Comparing ordered vectors checks the attach order as well as the membership, as far as the
    // driver lists shaders in the order they were attached.
    EXPECT_EQ(attached(a), (std::vector<GLuint>{stage("plain.vert"), stage("plain.frag")}));
    EXPECT_EQ(attached(b), attached(a));
    EXPECT_EQ(report.get_errors().size(), 0U);
}

TEST_F(shader_loader_test, a_stage_shared_by_two_descriptions_is_compiled_once) {
    files.add("misc/glsl/other.frag", "#version 110\nvoid main() { gl_FragColor = vec4(0.5); }\n")
        .add("misc/glsl/a.glsl", R"({"vertex_program": "plain.vert", "fragment_program": "plain.frag"})")
        .add("misc/glsl/b.glsl", R"({"vertex_program": "plain.vert", "fragment_program": "other.frag"})");

    shader const& a = manager->load<shader>("a.glsl");
    shader const& b = manager->load<shader>("b.glsl");

    // Both descriptions name plain.vert, yet its file is opened once; the second load takes the
    // compiled stage from the manager.
    EXPECT_EQ(files.open_count("misc/glsl/plain.vert"), 1U);
    // The vertex stage is attached first, so front is the shared one and back is the fragment
    // stage that differs.
    EXPECT_EQ(attached(a).front(), attached(b).front());
    EXPECT_NE(attached(a).back(), attached(b).back());
}

TEST_F(shader_loader_test, a_repeated_key_replaces_the_stage_chosen_before) {
    files.add("misc/glsl/other.vert", "#version 110\nvoid main() { gl_Position = -gl_Vertex; }\n")
        .add("misc/glsl/a.glsl", R"({"vertex_program": "plain.vert", "fragment_program": "plain.frag",
                                     "vertex_program": "other.vert"})");

    shader const& a = manager->load<shader>("a.glsl");
    // The last value of the key wins. Had plain.vert been attached as well, three names would come
    // back here.
    EXPECT_EQ(attached(a), (std::vector<GLuint>{stage("other.vert"), stage("plain.frag")}));
}

TEST_F(shader_loader_test, nothing_after_the_closing_brace_is_read) {
    // The tail holds a stray character and a string without an end, either of which would upset a
    // parser that went on past the brace.
    files.add("misc/glsl/a.glsl",
              R"({"vertex_program": "plain.vert", "fragment_program": "plain.frag"} @ "unterminated)");

    shader const& a = manager->load<shader>("a.glsl");
    EXPECT_EQ(attached(a).size(), 2U);
    EXPECT_EQ(report.get_errors().size(), 0U);
}

// The descriptions that are refused, what each reports and what reaches the caller.
struct refusal {
    // Becomes the last part of the generated test name, so it must be unique among the rows and
    // hold just letters, digits and underscores.
    char const* name;
    char const* description;
    char const* loader_reason; // the shader loaders' own error, or none
    // Compared when loader_reason is set; rows without a reason leave it null.
    char const* loader_stage;
    bool json_error; // json_invalid_format_exception, else file_corrupt_exception
    // Critical errors of the content manager: the description's, and a
    // failed stage's before it.
    std::size_t critical_count = 1;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(refusal const& c, std::ostream* os) {
    *os << c.name;
}

class shader_refusal_test : public shader_loader_test, public ::testing::WithParamInterface<refusal> {};

TEST_P(shader_refusal_test, is_reported_and_thrown) {
    refusal const& c = GetParam();
    // The two bad stages fail at different steps: bad.vert uses an undeclared name and does not
    // compile, while nomain.vert compiles but has no main, so the failure comes at linking.
    files.add("misc/glsl/bad.vert", "#version 110\nvoid main() { gl_Position = undeclared; }\n")
        .add("misc/glsl/nomain.vert", "#version 110\nvoid helper() {}\n")
        .add("misc/glsl/desc.glsl", c.description);

    // EXPECT_THROW takes the exception type at compile time, so the row's choice needs a branch.
    if (c.json_error) {
        EXPECT_THROW(manager->load<shader>("desc.glsl"), tolm::io::json_invalid_format_exception);
    } else {
        EXPECT_THROW(manager->load<shader>("desc.glsl"), tolm::io::file_corrupt_exception);
    }

    auto const& errors = report.get_errors();
    // The compile_failure row expects 1 + 2 = 3 entries: the stage loader's error, the manager's
    // critical error for bad.vert, then the one for desc.glsl. The not_an_object row expects 0 +
    // 1. The assertion also guards the indexing below.
    ASSERT_EQ(errors.size(), (c.loader_reason != nullptr ? 1U : 0U) + c.critical_count);
    if (c.loader_reason != nullptr) {
        EXPECT_EQ(errors[0].level, error_level::error);
        EXPECT_EQ(errors[0].stage, c.loader_stage);
        EXPECT_NE(errors[0].reason.find(c.loader_reason), std::string::npos) << errors[0].reason;
        EXPECT_EQ(errors[0].location.filename.generic_string(),
                  c.critical_count == 2 ? "misc/glsl/bad.vert" : "misc/glsl/desc.glsl");
        // The error concerns the file as a whole, so line and column are 0, unlike the 1 of a
        // default error_location.
        EXPECT_EQ(errors[0].location.first_line, 0U);
        EXPECT_EQ(errors[0].location.first_col, 0U);
    }
    // The description is the outermost load, so its critical error arrives last.
    EXPECT_EQ(errors.back().level, error_level::critical_error);
    EXPECT_EQ(errors.back().reason, "file 'desc.glsl' was not loaded");
    if (c.critical_count == 2) {
        EXPECT_EQ(errors[1].reason, "file 'bad.vert' was not loaded");
    }

    // Nothing is stored under the description's name.
    EXPECT_THROW(manager->load<shader>("desc.glsl"), tolm::io::io_exception);
}

// Rows with json_error set fail while the text is parsed, so the manager alone reports them. The
// others parse but are refused for their content, and there a loader reports first.
INSTANTIATE_TEST_SUITE_P(
    shader_loader, shader_refusal_test,
    ::testing::Values(
        refusal{"not_an_object", R"(["vertex_program"])", nullptr, nullptr, true},
        refusal{"key_without_colon", R"({"vertex_program" "plain.vert"})", nullptr, nullptr, true},
        refusal{"ends_before_the_brace", R"({"vertex_program": "plain.vert")", nullptr, nullptr, true},
        refusal{"empty", "", nullptr, nullptr, true},
        refusal{"unknown_key", R"({"vertex_program": "plain.vert", "colour": "red"})",
                "unknown shader parameter colour", "shader_loader", false},
        refusal{"vertex_stage_only", R"({"vertex_program": "plain.vert"})", "missing shader program",
                "shader_loader", false},
        refusal{"no_stage", R"({})", "missing shader program", "shader_loader", false},
        refusal{"compile_failure", R"({"vertex_program": "bad.vert", "fragment_program": "plain.frag"})", "",
                "shader_program_loader", false, 2},
        refusal{"link_failure", R"({"vertex_program": "nomain.vert", "fragment_program": "plain.frag"})", "",
                "shader_loader", false}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(shader_loader_test, a_refused_description_keeps_the_stages_it_loaded) {
    files.add("misc/glsl/desc.glsl", R"({"vertex_program": "plain.vert"})");

    EXPECT_THROW(manager->load<shader>("desc.glsl"), tolm::io::file_corrupt_exception);
    // Id 0 alone would not prove that the stage was kept, since a stage loaded afresh into an
    // empty store could get it too. The open count of 1 below shows that the file was not read
    // again.
    EXPECT_EQ(manager->load_id<shader_program>("plain.vert", GLenum{GL_VERTEX_SHADER}), 0);
    EXPECT_EQ(files.open_count("misc/glsl/plain.vert"), 1U);
}

TEST_F(shader_loader_test, a_missing_stage_file_is_not_found_under_the_stage_root) {
    files.add("misc/glsl/desc.glsl", R"({"vertex_program": "gone.vert", "fragment_program": "plain.frag"})");

    // The stage's own exception passes through the description's load unchanged; it is not turned
    // into file_corrupt_exception.
    EXPECT_THROW(manager->load<shader>("desc.glsl"), tolm::io::file_not_found_exception);

    auto const& errors = report.get_errors();
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors[0].reason, "file 'gone.vert' not found");
    EXPECT_EQ(errors[1].reason, "file 'desc.glsl' was not loaded");
}

TEST_F(shader_loader_test, the_engine_screen_shader_loads_from_the_resource_folder) {
    // lexically_normal folds the two parent steps as text, without asking the file system: a data
    // folder /x/tests/data would give /x/game/resource.
    tolm::io::native_file_system resource(
        (boost::filesystem::path(TOLM_TEST_DATA_DIR) / "../../game/resource").lexically_normal());
    tolm::content::content_manager engine(report, resource);

    shader const& screen = engine.load<shader>("screen.glsl");

    // GL returns -1 for a uniform that is declared but has no effect, so the shader must really
    // use diffuse.
    EXPECT_NE(glGetUniformLocation(screen.get_id(), "diffuse"), -1);
    EXPECT_EQ(attached(screen).size(), 2U);
    EXPECT_EQ(report.get_errors().size(), 0U);
}

} // namespace
