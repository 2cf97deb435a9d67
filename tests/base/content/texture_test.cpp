/*
 * Checks that a texture owns its GL name: a move hands the name over, and destroying the owner
 * deletes it. glIsTexture serves as the witness for whether the name still lives.
 */
#include "base/content/assets/texture.hpp"
#include "base/graphics/bind_texture.hpp"
#include "support/gl_context.hpp"

namespace {

using tolm::content::assets::texture;

using texture_test = tolm::test::gl_context_test;

GLuint make_gl_texture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    // glGenTextures merely reserves a name. It becomes a texture object at its first bind, and
    // without that glIsTexture would be false from the start.
    glBindTexture(GL_TEXTURE_2D, name);
    glBindTexture(GL_TEXTURE_2D, 0);
    return name;
}

TEST_F(texture_test, moving_leaves_the_source_without_texture_and_only_the_last_owner_deletes) {
    GLuint const name = make_gl_texture();
    auto source = std::make_unique<texture>(name, tolm::math::box<2, int>({0, 0}, {8, 4}));
    texture moved(std::move(*source));

    EXPECT_EQ(source->get_id(), texture::no_texture);
    EXPECT_EQ(moved.get_id(), name);
    EXPECT_EQ(moved.get_size().width(), 8);

    // Destroys the moved-from object, which must leave the name alone.
    source.reset();
    EXPECT_TRUE(glIsTexture(name));

    tolm::graphics::bind_texture(moved);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, static_cast<GLint>(name));
}

TEST_F(texture_test, destroying_a_texture_deletes_its_name) {
    GLuint const name = make_gl_texture();
    { texture owned(name, tolm::math::box<2, int>({0, 0}, {1, 1})); }
    EXPECT_FALSE(glIsTexture(name));
}

} // namespace
