#pragma once

// GUI views under test: a GL context, the engine's own "gui.glsl", a skin
// texture whose regions have known colours, a font whose sprites tell their
// characters, scripted mouse buttons and keys, and update steps that feed a
// view's adapter as the application frame does.

#include "base/content/assets/font.hpp"
#include "base/content/assets/shader.hpp"
#include "base/content/assets/texture.hpp"
#include "base/content/content_manager.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/graphics/gui_renderer.hpp"
#include "base/graphics/texture_render_target.hpp"
#include "base/gui/gui_view.hpp"
#include "base/input/device_state.hpp"
#include "base/io/native_file_system.hpp"
#include "support/gl_context.hpp"
#include "support/resource_folder.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tolm::test {

using rgba = std::array<unsigned char, 4>;

// A texture of width x height texels, texel (x, y) given by the function
// (row 0 is the top, as the GUI samples it), filtered nearest.
std::unique_ptr<content::assets::texture> make_texture(int width, int height,
                                                       std::function<rgba(int x, int y)> const& texel);

// Glyphs 6 pixels wide unless set otherwise, lines 10 high, kerning 0 unless
// set per pair. The glyph of c is (0, 0, width, 10) and samples column c of a
// white 128 x 1 strip, so a sprite's texture box tells its character.
class test_font : public content::assets::font {
public:
    static constexpr int height = 10;

    test_font();

    content::assets::glyph const& get_glyph(char c) const override;
    int get_kerning(char previous, char next) const override;
    content::assets::texture const& get_texture() const override { return *strip; }
    int line_height() const override { return height; }

    void set_width(char c, int width);
    void set_kerning(char previous, char next, int kerning);

    // The character whose column the texture box starts at.
    static char character_of(math::box<2, float> const& texture_box);

private:
    std::unique_ptr<content::assets::texture> strip;
    std::array<content::assets::glyph, 128> glyphs;
    std::map<std::pair<char, char>, int> kernings;
};

// The skin's colours: frame style s has a rim and a fill of its own, and
// each mark image one colour; everything else is transparent.
rgba skin_rim(int style);
rgba skin_fill(int style);
inline constexpr rgba check_clear_colour{0, 255, 0, 255};
inline constexpr rgba check_checked_colour{255, 255, 0, 255};
inline constexpr rgba radio_clear_colour{0, 255, 255, 255};
inline constexpr rgba radio_selected_colour{255, 0, 255, 255};
std::unique_ptr<content::assets::texture> make_skin();

// Held buttons and keys, as a test sets them.
class scripted_devices : public input::device_state {
public:
    bool is_mouse_button_pressed(int button) const override { return buttons.count(button) != 0; }
    bool is_key_pressed(int key) const override { return keys.count(key) != 0; }

    std::set<int> buttons;
    std::set<int> keys;
};

// A run of queued glyphs of one font at one top edge and depth, in drawing
// order: the pen box of its first glyph, and its characters.
struct drawn_line {
    math::vector<2, int> origin;
    int depth;
    std::string text;

    bool operator==(drawn_line const&) const = default;
};
std::ostream& operator<<(std::ostream& os, drawn_line const& line);

std::vector<drawn_line> drawn_lines(graphics::gui_renderer const& renderer, test_font const& font);

// The texture boxes and screen boxes of the queued sprites of one texture.
std::vector<graphics::gui_renderer::sprite> sprites_of(graphics::gui_renderer const& renderer,
                                                       content::assets::texture const& texture);

class gui_test : public gl_context_test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next step's time: 16 ms after the previous one.
    utility::time next_time();
    // One update step for the view alone, as the frame runs it: the cursor,
    // then the mouse and the keyboard when the adapter wants them.
    void step(math::vector<2, int> const& cursor);
    void step() { step(cursor); }
    // A typed character, as the frame passes it.
    void type(char c);
    // Draws the view, at the current time and in its root's box, into a
    // target of that size cleared to transparent black.
    void draw_view();
    // The colour drawn at GUI pixel (x, y), y growing downwards.
    rgba pixel(int x, int y) const;

    diagnostics::stored_report report;
    io::native_file_system files{resource_folder()};
    std::unique_ptr<content::content_manager> content;
    content::assets::shader const* shader = nullptr;
    std::unique_ptr<test_font> font;
    std::unique_ptr<content::assets::texture> skin;
    scripted_devices devices;
    std::unique_ptr<gui::gui_view> view;
    std::unique_ptr<graphics::texture_render_target> target;
    std::uint32_t clock = 0;
    math::vector<2, int> cursor{-100, -100};
};

} // namespace tolm::test
