/*
 * Converts cell indices to pixels with a stride of cell size plus spacing, measured from the
 * grid's top-left corner. Child placement, minimum size and the cell outlines each repeat this
 * arithmetic, so a change to the stride has to be made in all three.
 */
#include "base/gui/widgets/grid_panel.hpp"

#include "base/gui/widgets/skin.hpp"

namespace tolm::gui::widgets {

grid_panel::grid_panel(gui_view&, content::assets::texture const& texture, int cell_width, int column_count,
                       int cell_height, int row_count, int spacing)
    : texture(texture), cell_height(cell_height), row_count(row_count), cell_width(cell_width),
      column_count(column_count), spacing(spacing) {}

math::box<2, int> grid_panel::get_child_position(gui_view const& view, widget const& child) const {
    int const x0 = position.min.x();
    int const y0 = position.min.y();
    int const left = x0 + child.grid_column * (cell_width + spacing);
    int const top = y0 + child.grid_row * (cell_height + spacing);
    // The span covers the gaps between its cells but not the one after the last. With 64-pixel
    // cells and spacing 4, column 1 with span 5 runs from x0 + 68 to x0 + 68 + 272 + 64 = x0 +
    // 404.
    int const right = left + (cell_width + spacing) * (child.grid_column_span - 1) + cell_width;
    int const bottom =
        y0 + cell_height + (cell_height + spacing) * (child.grid_row + child.grid_row_span - 1);
    return get_default_child_position(view, child, math::box<2, int>({left, top}, {right, bottom}));
}

math::box<2, int> grid_panel::get_minimum_size(gui_view const&) const {
    // One cell plus a stride for each further one: six columns of 64 with spacing 4 need 64 + 68 *
    // 5 = 404. With no spacing, a count of 0 gives 0.
    return {{0, 0},
            {cell_width + (cell_width + spacing) * (column_count - 1),
             cell_height + (cell_height + spacing) * (row_count - 1)}};
}

void grid_panel::draw(utility::time const&, graphics::gui_renderer& renderer, int depth) const {
    if (!draw_cells) {
        return;
    }
    for (int column = 0; column < column_count; ++column) {
        for (int row = 0; row < row_count; ++row) {
            int const x = position.min.x() + column * (cell_width + spacing);
            int const y = position.min.y() + row * (cell_height + spacing);
            renderer.draw_frame(texture, math::box<2, int>({x, y}, {x + cell_width, y + cell_height}),
                                skin::frame_origin(skin::cell_style), depth);
        }
    }
}

} // namespace tolm::gui::widgets
