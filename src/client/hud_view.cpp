#include "client/hud_view.hpp"

#include "base/content/assets/shader.hpp"
#include "base/content/loaders/shader_loader.hpp"
#include "base/gui/widgets/static_image.hpp"
#include "base/gui/widgets/static_text.hpp"
#include "base/io/exception.hpp"
#include "game/content/assets/bitmap.hpp"
#include "game/content/assets/colormap.hpp"
#include "game/content/assets/sfont.hpp"
#include "game/content/loaders/bitmap_loader.hpp"
#include "game/content/loaders/colormap_loader.hpp"
#include "game/content/loaders/sfont_loader.hpp"

#include <functional>
#include <string>

namespace tolm::client {

namespace {

// The image of a status bitmap: 59 x 60 texels from the top-left corner of
// its first cel's texture.
math::box<2, int> const status_source({0, 0}, {59, 60});

// The texture of the bitmap's first cel. A bitmap without a cel is a
// corrupt HUD file: reported and thrown rather than read past its end.
content::assets::texture const& first_cel(content::content_manager& content, std::string const& name,
                                          content::assets::colormap const& colormap) {
    auto const& bitmap = content.load<content::assets::bitmap>(name, std::cref(colormap));
    if (bitmap.cels.empty()) {
        content.get_report().add_critical_error("hud", "bitmap '" + name + "' holds no image");
        throw io::file_corrupt_exception();
    }
    return bitmap.cels.front().texture;
}

} // namespace

hud_view::hud_view(content::content_manager& content)
    : gui_view(content.load<content::assets::shader>("gui.glsl")) {
    auto const& colormap = content.load<content::assets::colormap>("dflt.cmp");
    auto const& left = first_cel(content, "statusleft16.bm", colormap);
    auto const& right = first_cel(content, "statusright16.bm", colormap);

    auto& left_image = add_child<gui::widgets::static_image>(get_root(), left, status_source);
    left_image.horizontal_alignment = gui::align_start;
    left_image.vertical_alignment = gui::align_end;
    auto& right_image = add_child<gui::widgets::static_image>(get_root(), right, status_source);
    right_image.horizontal_alignment = gui::align_end;
    right_image.vertical_alignment = gui::align_end;

    auto const& font = content.load<content::assets::sfont>("msgfont16.sft", std::cref(colormap));
    auto& caption = add_child<gui::widgets::static_text>(get_root(), font, "TOLM TEST");
    caption.horizontal_alignment = gui::align_centre;
    caption.vertical_alignment = gui::align_start;
}

} // namespace tolm::client
