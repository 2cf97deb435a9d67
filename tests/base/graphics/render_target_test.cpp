/*
 * Creates render targets in a live OpenGL context and reads the GL state back to check what they
 * bind, allocate and delete. The fixture's helpers query the current viewport and framebuffer
 * binding, so a test can disturb that state, call the target and compare. Ownership is checked by
 * saving GL object names before a move or release and asking GL afterwards whether those names
 * still exist. A target that has given up its objects is expected to report the name 0.
 */
#include "base/graphics/default_render_target.hpp"
#include "base/graphics/depth_render_target.hpp"
#include "base/graphics/texture_render_target.hpp"
#include "support/gl_context.hpp"

#include <array>

namespace {

using tolm::graphics::default_render_target;
using tolm::graphics::depth_render_target;
using tolm::graphics::texture_render_target;
using box = tolm::math::box<2, int>;

class render_target_test : public tolm::test::gl_context_test {
protected:
    // GL returns x, y, width and height, so the expected arrays hold a size in the last two
    // places, not a far corner.
    static std::array<GLint, 4> viewport() {
        std::array<GLint, 4> v{};
        glGetIntegerv(GL_VIEWPORT, v.data());
        return v;
    }

    static GLint bound_framebuffer() {
        // Starts at -1 because 0 is the window's own framebuffer: a query that wrote nothing would
        // otherwise look like a bound default target.
        GLint name = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &name);
        return name;
    }

    // GL answers false for the name 0 and for names that were deleted or never bound, so true
    // means that all three objects exist now.
    static bool owns_objects(texture_render_target const& target) {
        return glIsFramebuffer(target.get_framebuffer()) && glIsTexture(target.get_texture()) &&
               glIsRenderbuffer(target.get_depth_buffer());
    }
};

TEST_F(render_target_test, a_texture_target_has_a_colour_texture_and_depth_buffer_of_its_size) {
    texture_render_target target(box({0, 0}, {1280, 720}));

    target.bind_texture();
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);

    glBindRenderbuffer(GL_RENDERBUFFER, target.get_depth_buffer());
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);

    // An odd viewport first, so that the check below passes only if set_render_target itself sets
    // the full size.
    glViewport(1, 2, 3, 4);
    target.set_render_target();
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 1280, 720}));
    EXPECT_EQ(bound_framebuffer(), static_cast<GLint>(target.get_framebuffer()));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(render_target_test, a_default_target_binds_the_window_with_a_viewport_of_its_size_only) {
    // Building this target leaves its framebuffer bound, so reading 0 later shows that the default
    // target changed the binding.
    texture_render_target other(box({0, 0}, {8, 8}));
    // The corner is dropped from the viewport: 110 - 10 = 100 wide and 220 - 20 = 200 high,
    // starting at 0, 0.
    default_render_target target(box({10, 20}, {110, 220}));

    target.set_render_target();
    EXPECT_EQ(bound_framebuffer(), 0);
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 100, 200}));

    other.set_render_target();
    target.static_set_render_target();
    EXPECT_EQ(bound_framebuffer(), 0);
}

TEST_F(render_target_test, a_new_texture_target_stays_bound_so_drawing_goes_into_it) {
    texture_render_target target(box({0, 0}, {16, 8}));

    EXPECT_EQ(bound_framebuffer(), static_cast<GLint>(target.get_framebuffer()));
    glViewport(0, 0, 16, 8);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);

    std::array<unsigned char, 3> pixel{};
    // Reads from the framebuffer bound since construction; one RGB pixel fills exactly the three
    // bytes.
    glReadPixels(5, 5, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel, (std::array<unsigned char, 3>{255, 0, 0}));
}

TEST_F(render_target_test, move_assignment_leaves_one_owner_and_deletes_the_previous_objects) {
    texture_render_target kept(box({0, 0}, {4, 4}));
    GLuint const old_framebuffer = kept.get_framebuffer();
    GLuint const old_texture = kept.get_texture();
    GLuint const old_depth = kept.get_depth_buffer();

    {
        // Built while kept still owns its objects, so GL cannot hand out the same names again and
        // the checks on the old ones stay meaningful. The inner scope destroys source before those
        // checks run.
        texture_render_target source(box({0, 0}, {32, 16}));
        GLuint const framebuffer = source.get_framebuffer();
        kept = std::move(source);

        EXPECT_EQ(kept.get_framebuffer(), framebuffer);
        EXPECT_EQ(kept.get_size(), box({0, 0}, {32, 16}));
        EXPECT_EQ(source.get_framebuffer(), 0U);
        EXPECT_EQ(source.get_texture(), 0U);
        EXPECT_EQ(source.get_depth_buffer(), 0U);
    }

    // The moved-from target's destruction deleted nothing.
    EXPECT_TRUE(owns_objects(kept));
    EXPECT_FALSE(glIsFramebuffer(old_framebuffer));
    EXPECT_FALSE(glIsTexture(old_texture));
    EXPECT_FALSE(glIsRenderbuffer(old_depth));

    texture_render_target moved(std::move(kept));
    EXPECT_TRUE(owns_objects(moved));
    EXPECT_EQ(kept.get_framebuffer(), 0U);
}

TEST_F(render_target_test, releasing_deletes_the_objects_and_leaves_none) {
    texture_render_target target(box({0, 0}, {4, 4}));
    // Saved first, since the getters return 0 after the release.
    GLuint const framebuffer = target.get_framebuffer();
    GLuint const texture = target.get_texture();

    target.release_texture();

    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    EXPECT_FALSE(glIsTexture(texture));
    EXPECT_EQ(target.get_framebuffer(), 0U);
    EXPECT_EQ(target.get_texture(), 0U);
    EXPECT_EQ(target.get_depth_buffer(), 0U);
}

TEST_F(render_target_test, a_depth_target_records_depth_into_its_texture) {
    depth_render_target target(box({0, 0}, {64, 32}));

    target.set_render_target();
    EXPECT_EQ(viewport(), (std::array<GLint, 4>{0, 0, 64, 32}));
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    target.bind_texture();
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, GL_DEPTH_COMPONENT16);

    depth_render_target moved(box({0, 0}, {2, 2}));
    // Both targets are alive here, so this name differs from the other target's, and its
    // disappearance shows that the assignment freed it.
    GLuint const old_texture = moved.get_texture();
    moved = std::move(target);
    EXPECT_FALSE(glIsTexture(old_texture));
    EXPECT_TRUE(glIsTexture(moved.get_texture()));
    EXPECT_EQ(target.get_texture(), 0U);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
