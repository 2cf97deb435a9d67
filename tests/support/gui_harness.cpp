/*
 * Gives each thing a GUI view can sample a recognisable colour or texture column, so tests can
 * tell from queued sprites or drawn pixels what the view showed. SetUp builds content manager,
 * shader, font, skin and view, and TearDown releases them in reverse. In between, a test drives
 * the view's adapter through step and type, which share one clock, then calls draw_view, whose
 * target pixel reads back.
 */
#include "support/gui_harness.hpp"

#include "base/content/loaders/shader_loader.hpp"

#include <GL/glew.h>
#include <algorithm>
#include <cmath>
#include <ostream>

namespace tolm::test {

std::unique_ptr<content::assets::texture> make_texture(int width, int height,
                                                       std::function<rgba(int x, int y)> const& texel) {
    std::vector<unsigned char> texels;
    texels.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            rgba const c = texel(x, y);
            texels.insert(texels.end(), c.begin(), c.end());
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The default minifying filter needs mipmaps, and with level 0 alone the texture would be
    // incomplete. Nearest filtering also keeps neighbouring colours from blending.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return std::make_unique<content::assets::texture>(name, math::box<2, int>({0, 0}, {width, height}));
}

test_font::test_font() : strip(make_texture(128, 1, [](int, int) { return rgba{255, 255, 255, 255}; })) {
    for (int c = 0; c < 128; ++c) {
        // Every texel of the strip is white, so the column alone identifies a glyph: 'A' (65)
        // starts at 65 / 128 = 0.5078125, which character_of multiplies back to 65.
        glyphs[c].texture_box = math::box<2, float>({c / 128.0f, 0.0f}, {(c + 1) / 128.0f, 1.0f});
        set_width(static_cast<char>(c), 6);
    }
}

content::assets::glyph const& test_font::get_glyph(char c) const {
    // The cast comes first because char may be signed. The mask keeps the index below 128, so code
    // 0xE9 shares the glyph of 0x69, 'i'.
    return glyphs[static_cast<unsigned char>(c) & 0x7f];
}

int test_font::get_kerning(char previous, char next) const {
    auto const found = kernings.find({previous, next});
    return found != kernings.end() ? found->second : 0;
}

void test_font::set_width(char c, int width) {
    glyphs[static_cast<unsigned char>(c) & 0x7f].pixel_box = math::box<2, int>({0, 0}, {width, height});
}

void test_font::set_kerning(char previous, char next, int kerning) {
    kernings[{previous, next}] = kerning;
}

char test_font::character_of(math::box<2, float> const& texture_box) {
    return static_cast<char>(std::lround(texture_box.min.x() * 128.0f));
}

rgba skin_rim(int style) {
    // The green channel tells styles apart: style 3 gives 120. Styles above 6 would wrap in the
    // unsigned char.
    return {255, static_cast<unsigned char>(40 * style), 0, 255};
}

rgba skin_fill(int style) {
    return {0, static_cast<unsigned char>(40 * style), 255, 255};
}

std::unique_ptr<content::assets::texture> make_skin() {
    return make_texture(64, 64, [](int x, int y) -> rgba {
        // Five 8 x 8 frames are stacked here, each with a rim two texels wide around a 4 x 4 fill.
        // Texel (3, 19) has style 2 and v 3, so it is fill.
        if (x < 8 && y < 40) {
            int const style = y / 8;
            int const u = x;
            int const v = y % 8;
            bool const rim = u < 2 || u >= 6 || v < 2 || v >= 6;
            return rim ? skin_rim(style) : skin_fill(style);
        }
        // Four 13 x 13 marks are stacked here; y = 30 gives index 2, the clear radio mark.
        if (x >= 21 && x < 34 && y < 52) {
            rgba const marks[] = {check_clear_colour, check_checked_colour, radio_clear_colour,
                                  radio_selected_colour};
            return marks[y / 13];
        }
        return {0, 0, 0, 0};
    });
}

std::ostream& operator<<(std::ostream& os, drawn_line const& line) {
    return os << "(" << line.origin.x() << ", " << line.origin.y() << ") depth " << line.depth << " \""
              << line.text << "\"";
}

std::vector<drawn_line> drawn_lines(graphics::gui_renderer const& renderer, test_font const& font) {
    std::vector<drawn_line> lines;
    for (auto const& sprite : sprites_of(renderer, font.get_texture())) {
        // Only a change of top edge or depth starts a new line, so consecutive texts on one row at
        // one depth merge, whatever the gap between them.
        if (lines.empty() || lines.back().origin.y() != sprite.screen_box.min.y() ||
            lines.back().depth != sprite.depth) {
            lines.push_back({sprite.screen_box.min, sprite.depth, ""});
        }
        lines.back().text.push_back(test_font::character_of(sprite.texture_box));
    }
    return lines;
}

std::vector<graphics::gui_renderer::sprite> sprites_of(graphics::gui_renderer const& renderer,
                                                       content::assets::texture const& texture) {
    std::vector<graphics::gui_renderer::sprite> found;
    for (auto const& sprite : renderer.get_sprites()) {
        if (sprite.texture == &texture) {
            found.push_back(sprite);
        }
    }
    return found;
}

void gui_test::SetUp() {
    gl_context_test::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function; without this check the GL
    // work below would run with no usable context.
    ASSERT_FALSE(HasFatalFailure());
    content = std::make_unique<content::content_manager>(report, files);
    shader = &content->load<content::assets::shader>("gui.glsl");
    font = std::make_unique<test_font>();
    skin = make_skin();
    view = std::make_unique<gui::gui_view>(*shader, devices);
}

void gui_test::TearDown() {
    // The view goes before the content manager that loaded its shader, and all of this runs while
    // the base fixture still holds the GL context.
    target.reset();
    view.reset();
    skin.reset();
    font.reset();
    content.reset();
}

utility::time gui_test::next_time() {
    // The first step spans 0 to 16, the second 16 to 32.
    utility::time const time(utility::timestamp(clock + 16), utility::timestamp(clock));
    clock += 16;
    return time;
}

void gui_test::step(math::vector<2, int> const& at) {
    cursor = at;
    utility::time const time = next_time();
    input::input_adapter& adapter = *view->get_input_adapter();
    // The cursor moves before the focus questions, so the adapter answers them for the new
    // position.
    adapter.set_mouse_cursor_position(time, at);
    // Which handlers run is decided before any of them, as the frame does.
    bool const mouse = adapter.wants_mouse_focus();
    bool const keyboard = adapter.wants_keyboard_focus();
    if (mouse) {
        adapter.handle_mouse_input(time);
    }
    if (keyboard) {
        adapter.handle_keyboard_input(time);
    }
}

void gui_test::type(char c) {
    // Both timestamps are equal, so typing takes no time and leaves the clock alone.
    view->get_input_adapter()->handle_text_input(
        utility::time(utility::timestamp(clock), utility::timestamp(clock)), c);
}

void gui_test::draw_view() {
    math::box<2, int> const size = view->get_root().position;
    // The target reaches from the origin to the root's far corner, and the minimum of 1 keeps an
    // empty root from asking for a zero-sized texture.
    int const width = std::max(size.max.x(), 1);
    int const height = std::max(size.max.y(), 1);
    if (target == nullptr || target->get_size().width() != width || target->get_size().height() != height) {
        target =
            std::make_unique<graphics::texture_render_target>(math::box<2, int>({0, 0}, {width, height}));
    }
    target->set_render_target();
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    view->draw(utility::time(utility::timestamp(clock), utility::timestamp(clock)), size, *target);
}

rgba gui_test::pixel(int x, int y) const {
    rgba value{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL counts rows from the bottom: in a target 40 high, y = 0 reads row 39. This needs an
    // earlier draw_view, with its target still bound.
    glReadPixels(x, target->get_size().height() - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, value.data());
    return value;
}

} // namespace tolm::test
