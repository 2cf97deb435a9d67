/*
 * Looks up the uniform locations of the level programs once, at construction, and later uploads
 * values through them. base_of finds the three matrices every program shares, and each derived
 * constructor starts from that before finding its own uniforms. In use, activate comes first,
 * because it binds the program and glUniform calls write to whichever program is bound; the matrix
 * setters follow. Samplers are given texture unit numbers, so the textures themselves must be
 * bound to those units by the drawing code.
 */
#include "client/world/level_shader.hpp"

#include "client/world/ceiling_shader.hpp"
#include "client/world/horizon_shader.hpp"
#include "client/world/light_shader.hpp"
#include "client/world/surface_shader.hpp"
#include "client/world/tint.hpp"

#include <GL/glew.h>
#include <cmath>

namespace tolm::client::world {

namespace {

int location(content::assets::shader const& shader, char const* name) {
    return glGetUniformLocation(shader.get_id(), name);
}

// The matrices are looked up first, in the order the base stores them.
level_shader base_of(content::assets::shader const& shader) {
    int const projection = location(shader, "projection_matrix");
    int const view = location(shader, "view_matrix");
    int const model = location(shader, "model_matrix");
    // The constructor takes model, view, projection, the reverse of the lookups above. All three
    // are plain ints, so a swap would compile and send matrices to the wrong uniforms.
    return level_shader(shader.get_id(), model, view, projection);
}

// Writes to the bound program, so each activate calls it after glUseProgram. The uniform takes
// four components, which tint_with_length makes from the three of the tint.
void set_tint(int at, math::vector<3, float> const& tint) {
    auto const t = tint_with_length(tint);
    glUniform4f(at, t[0], t[1], t[2], t[3]);
}

} // namespace

level_shader::level_shader(unsigned int program, int model_matrix_location, int view_matrix_location,
                           int projection_matrix_location)
    : program(program), model_matrix_location(model_matrix_location),
      view_matrix_location(view_matrix_location), projection_matrix_location(projection_matrix_location) {}

// GL_FALSE means no transposing on upload, so data() has to list the elements column by column;
// the same holds for the two setters below.
void level_shader::set_model_matrix(math::matrix<4, float> const& m) const {
    glUniformMatrix4fv(model_matrix_location, 1, GL_FALSE, m.data());
}

void level_shader::set_view_matrix(math::matrix<4, float> const& m) const {
    glUniformMatrix4fv(view_matrix_location, 1, GL_FALSE, m.data());
}

void level_shader::set_projection_matrix(math::matrix<4, float> const& m) const {
    glUniformMatrix4fv(projection_matrix_location, 1, GL_FALSE, m.data());
}

surface_shader::surface_shader(content::assets::shader const& shader)
    : level_shader(base_of(shader)), sector_tint_location(location(shader, "sector_tint")),
      diffuse_location(location(shader, "diffuse")), light_location(location(shader, "light")) {}

void surface_shader::activate(math::vector<3, float> const& tint) const {
    glUseProgram(program);
    // The diffuse texture is read from unit 0 and the light texture from unit 1.
    glUniform1i(diffuse_location, 0);
    glUniform1i(light_location, 1);
    set_tint(sector_tint_location, tint);
}

horizon_shader::horizon_shader(content::assets::shader const& shader)
    : level_shader(base_of(shader)), sector_tint_location(location(shader, "sector_tint")),
      diffuse_location(location(shader, "diffuse")), screen_size_location(location(shader, "screen_size")),
      horizon_sky_offset_location(location(shader, "horizon_sky_offset")) {}

math::vector<3, float> horizon_shader::sky_offset_of(math::vector<2, float> const& sky_offset,
                                                     float pixels_per_revolution, float distance,
                                                     math::vector<3, float> const& look) {
    // The repeats per turn are rounded up to a whole number so that the texture meets itself where
    // atan2 jumps from pi to -pi. With 1000 pixels per revolution, ceil(3.9) gives 4 repeats, and
    // a look along +x is a quarter turn, so x is 1 plus the sky offset over 256.
    float const x = std::atan2(look.x(), look.y()) / 6.28318f * std::ceil(pixels_per_revolution / 256.0f) +
                    sky_offset.x() / 256.0f;
    // The look must be of unit length, since acos gives NaN outside -1 to 1. A level look has
    // acos(0) = 1.571, so y is the offset over 256 minus 1.785.
    float const y = sky_offset.y() / 256.0f - (std::acos(look.z()) * 0.5f + 1.0f);
    return {x, y, 128.0f / distance};
}

void horizon_shader::activate(math::vector<3, float> const& tint, math::vector<2, float> const& sky_offset,
                              float pixels_per_revolution, float distance, math::box<2, int> const& screen_box,
                              math::vector<3, float> const& look) const {
    glUseProgram(program);
    glUniform1i(diffuse_location, 0);
    set_tint(sector_tint_location, tint);
    glUniform2f(screen_size_location, static_cast<float>(screen_box.width()),
                static_cast<float>(screen_box.height()));
    auto const offset = sky_offset_of(sky_offset, pixels_per_revolution, distance, look);
    glUniform3f(horizon_sky_offset_location, offset.x(), offset.y(), offset.z());
}

ceiling_shader::ceiling_shader(content::assets::shader const& shader)
    : level_shader(base_of(shader)), diffuse_location(location(shader, "diffuse")),
      sector_tint_location(location(shader, "sector_tint")),
      ceiling_sky_offset_location(location(shader, "ceiling_sky_offset")) {}

void ceiling_shader::activate(math::vector<3, float> const& tint, math::vector<2, float> const& sky_offset,
                              float sky_z) const {
    glUseProgram(program);
    glUniform1i(diffuse_location, 0);
    set_tint(sector_tint_location, tint);
    // The plane's height travels as the third component of the offset uniform.
    glUniform3f(ceiling_sky_offset_location, sky_offset.x(), sky_offset.y(), sky_z);
}

light_shader::light_shader(content::assets::shader const& shader)
    : level_shader(base_of(shader)), diffuse_location(location(shader, "diffuse")),
      light_position_location(location(shader, "light_position")),
      inv_light_radius_squared_location(location(shader, "inv_light_radius_squared")),
      light_intensity_location(location(shader, "light_intensity")),
      camera_position_location(location(shader, "camera_position")) {}

void light_shader::activate(math::vector<3, float> const& light_position,
                            math::vector<3, float> const& camera_position, float radius, float intensity) const {
    glUseProgram(program);
    glUniform1i(diffuse_location, 0);
    glUniform3f(light_position_location, light_position.x(), light_position.y(), light_position.z());
    // The division is done once here instead of in the shader; a radius of 4 uploads 0.0625. The
    // radius must not be zero.
    glUniform1f(inv_light_radius_squared_location, 1.0f / (radius * radius));
    glUniform1f(light_intensity_location, intensity);
    glUniform3f(camera_position_location, camera_position.x(), camera_position.y(), camera_position.z());
}

} // namespace tolm::client::world
