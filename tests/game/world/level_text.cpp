/*
 * Writes the text of a level made of box rooms in a row along x, each 2 units wide and open to the
 * next through a pair of adjoins. The build goes section by section in one pass and derives all
 * numbers from the room index r: vertices start at 8r and surfaces at 6r. Optional lists that are
 * empty leave out their whole section.
 */
#include "level_text.hpp"

#include <boost/format.hpp>

#include <array>

namespace tolm::game::testing {

namespace {

// The room box's corners, as bits (x, y, z) of the corner number, and its
// faces with inward normals and corners counterclockwise seen from inside.
struct face {
    std::array<int, 4> corners;
    int nx, ny, nz;
};

// The order matters to build(): face 0 looks to the next room and face 1 to the previous one.
// Corners 1, 5, 7 and 3 all have the x bit set, which puts face 0 at the far x side.
std::array<face, 6> const room_faces = {{
    {{1, 5, 7, 3}, -1, 0, 0},
    {{0, 2, 6, 4}, 1, 0, 0},
    {{0, 1, 3, 2}, 0, 0, 1},
    {{4, 6, 7, 5}, 0, 0, -1},
    {{0, 4, 5, 1}, 0, 1, 0},
    {{2, 3, 7, 6}, 0, -1, 0},
}};

// "World <what> <n>" and the numbered lines of a section.
std::string numbered(std::string const& section, std::string const& what,
                     std::vector<std::string> const& lines) {
    std::string text = "SECTION: " + section + "\nWorld " + what + " " + std::to_string(lines.size()) + "\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += std::to_string(i) + ": " + lines[i] + "\n";
    }
    return text + "end\n";
}

} // namespace

std::string level_text::build() const {
    std::string text = "SECTION: JK\n";
    if (!materials.empty()) {
        text += numbered("MATERIALS", "materials", materials);
    }
    text += "SECTION: GEORESOURCE\nWorld Colormaps 1\n0: dflt.cmp\n";
    text += "World vertices " + std::to_string(rooms * 8) + "\n";
    for (int r = 0; r < rooms; ++r) {
        for (int k = 0; k < 8; ++k) {
            // Room 1's corner 5 (x and z bits set) becomes "13: 4 0 2". Neighbouring rooms repeat
            // the corners they share instead of using the same vertices.
            text += (boost::format("%d: %d %d %d\n") % (8 * r + k) % (2 * r + 2 * (k & 1)) %
                     (2 * ((k >> 1) & 1)) % (2 * ((k >> 2) & 1)))
                        .str();
        }
    }
    text += "World texture vertices " + std::to_string(texture_vertices.size()) + "\n";
    for (std::size_t i = 0; i < texture_vertices.size(); ++i) {
        text += std::to_string(i) + ": " + texture_vertices[i] + "\n";
    }
    // Two for each wall between rooms, so `rooms` must be at least 1. In each pair a ^ 1 names the
    // other half: 0 with 1, 2 with 3.
    int const adjoins = 2 * (rooms - 1);
    text += "World adjoins " + std::to_string(adjoins) + "\n";
    for (int a = 0; a < adjoins; ++a) {
        text += (boost::format("%d: 0x7 %d 0\n") % a % (a ^ 1)).str();
    }
    text += "World surfaces " + std::to_string(rooms * 6) + "\n";
    // Collected in the surface loop but held back, since the normals follow after the last surface
    // line.
    std::string normals;
    for (int r = 0; r < rooms; ++r) {
        for (int j = 0; j < 6; ++j) {
            // Room 1 of three gets adjoin 2 on face 0 and adjoin 1 on face 1, the mate of room 0's
            // adjoin 0. Outer walls keep -1.
            int adjoin = -1;
            if (j == 0 && r + 1 < rooms) {
                adjoin = 2 * r;
            } else if (j == 1 && r > 0) {
                adjoin = 2 * (r - 1) + 1;
            }
            face const& f = room_faces[static_cast<std::size_t>(j)];
            // Looks are keyed by the surface number over the whole level. A surface without an
            // entry gets the default look.
            auto const found = looks.find(6 * r + j);
            surface_look const look = found == looks.end() ? surface_look() : found->second;
            text += (boost::format("%d: %d 0 0 4 3 0 %d 0 4") % (6 * r + j) % look.material % adjoin).str();
            for (std::size_t c = 0; c < f.corners.size(); ++c) {
                text += (boost::format(" %d,%d") % (8 * r + f.corners[c]) % look.texture_vertices[c]).str();
            }
            text += " 0 0 0 0\n";
            normals += (boost::format("%d: %d %d %d\n") % (6 * r + j) % f.nx % f.ny % f.nz).str();
        }
    }
    text += normals;
    text += "SECTION: SECTORS\nWorld sectors " + std::to_string(rooms) + "\n";
    for (int r = 0; r < rooms; ++r) {
        text += (boost::format("SECTOR %d\nFLAGS 0\nCOLORMAP 0\n") % r).str();
        // The list may be shorter than the number of rooms; the rooms past its end get no extra
        // line.
        if (static_cast<std::size_t>(r) < sector_lines.size()) {
            text += sector_lines[static_cast<std::size_t>(r)] + "\n";
        }
        text += "VERTICES 8\n";
        for (int k = 0; k < 8; ++k) {
            text += (boost::format("%d: %d\n") % k % (8 * r + k)).str();
        }
        text += (boost::format("SURFACES %d 6\n") % (6 * r)).str();
    }
    if (!cogs.empty()) {
        text += numbered("COGS", "cogs", cogs);
    }
    if (!templates.empty()) {
        text += "SECTION: TEMPLATES\nWorld templates " + std::to_string(templates.size()) + "\n";
        // Template lines go in without numbers, unlike the lists written by numbered().
        for (auto const& t : templates) {
            text += t + "\n";
        }
        text += "end\n";
    }
    if (!things.empty()) {
        std::vector<std::string> named;
        for (std::size_t i = 0; i < things.size(); ++i) {
            // Puts a name after the template: "crate 1 1 1 0 0 0 0" becomes "crate t0 1 1 1 0 0 0
            // 0". Each thing needs a space, or the second substr throws.
            auto const space = things[i].find(' ');
            named.push_back(things[i].substr(0, space) + " t" + std::to_string(i) + things[i].substr(space));
        }
        text += numbered("THINGS", "things", named);
    }
    return text;
}

} // namespace tolm::game::testing
