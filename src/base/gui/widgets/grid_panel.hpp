#pragma once

#include "base/content/assets/texture.hpp"
#include "base/gui/widget.hpp"

namespace tolm::gui::widgets {

// Places each child in the cells given by its grid column, row and spans:
// cells of one size, spacing pixels apart, from the grid's top-left corner.
// It can outline its cells in the skin's cell style.
class grid_panel : public widget {
public:
    // The skin texture must outlive the widget.
    grid_panel(gui_view& view, content::assets::texture const& texture, int cell_width, int column_count,
               int cell_height, int row_count, int spacing);

    // The child by the default rule in the area of its cells; the grid's
    // padding is not used.
    math::box<2, int> get_child_position(gui_view const& view, widget const& child) const override;
    // The cells and the spacing between them, without padding or margins: a
    // grid of no columns is a cell less one spacing wide.
    math::box<2, int> get_minimum_size(gui_view const& view) const override;
    void draw(utility::time const& time, graphics::gui_renderer& renderer, int depth) const override;

    content::assets::texture const& texture;
    int cell_height;
    int row_count;
    int cell_width;
    int column_count;
    int spacing;
    bool draw_cells = false;
};

// Puts w in the cells from (column, row), spanning columns x rows.
template <typename T>
T& place_in_cells(T& w, int column, int row, int columns = 1, int rows = 1) {
    w.grid_column = column;
    w.grid_row = row;
    w.grid_column_span = columns;
    w.grid_row_span = rows;
    return w;
}

} // namespace tolm::gui::widgets
