// The sections "jk", "header", "georesource" and "sectors".
#include "base/content/assets/sound.hpp"
#include "base/content/loaders/sound_loader.hpp"
#include "base/text/character_class.hpp"
#include "game/content/loaders/colormap_loader.hpp"
#include "game/content/loaders/level_sections.hpp"
#include "game/content/loaders/read_number.hpp"

#include <boost/format.hpp>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tolm::content::loaders::level_sections {

namespace {

char const* const sectors_stage = "LevelLoader::ParseSectorsSection";

using vector3 = math::vector<3, float>;

// One value for each keyword, plus unknown, which has no row in the table. A new keyword needs a
// value here, a row in SectorFieldTable with the array's size raised, and a case in
// ParseSectorsSection.
enum class sector_field {
    sector,
    flags,
    ambient,
    extra,
    colormap,
    tint,
    boundbox,
    collidebox,
    sound,
    center,
    radius,
    vertices,
    surfaces,
    unknown
};

// The keywords of a sector record, lower case; a record's word is matched
// against them in any case, in place.
struct sector_keyword {
    std::string_view word;
    sector_field field;
};

// The size must match the rows. More rows than 13 do not compile, while fewer would leave entries
// with an empty word that stand for the field sector, the enum's zero value.
constexpr std::array<sector_keyword, 13> SectorFieldTable = {{
    {"sector", sector_field::sector},     {"flags", sector_field::flags},
    {"ambient", sector_field::ambient},   {"extra", sector_field::extra},
    {"colormap", sector_field::colormap}, {"tint", sector_field::tint},
    {"boundbox", sector_field::boundbox}, {"collidebox", sector_field::collidebox},
    {"sound", sector_field::sound},       {"center", sector_field::center},
    {"radius", sector_field::radius},     {"vertices", sector_field::vertices},
    {"surfaces", sector_field::surfaces},
}};

// Any token may be passed, numbers and punctuation included; what matches no row comes back as
// unknown, and the caller decides what to do with the line.
sector_field find_sector_field(std::string_view word) {
    for (auto const& keyword : SectorFieldTable) {
        if (text::equal_ignoring_case(word, keyword.word)) {
            return keyword.field;
        }
    }
    return sector_field::unknown;
}

// Room for the entries a count announces, but never for more than the rest
// of the text could hold at least_bytes bytes an entry (the fewest tokens an
// entry has, at a byte each at least).
template <typename VectorT>
void reserve_entries(VectorT& entries, std::size_t count, text::tokenizer const& tokenizer,
                     std::size_t least_bytes) {
    // With 400 bytes left and 5 bytes an entry, a count of 1000 makes room for 80 more entries.
    // The present size is added because a list may already hold entries of an earlier section. The
    // divisor must not be zero.
    entries.reserve(entries.size() + std::min(count, tokenizer.get_rest_size() / least_bytes));
}

// The distance slots, the file's first number into the last slot.
void read_distances(std::array<float, 4>& slots, text::tokenizer& tokenizer) {
    // The test comes before the decrement, so i takes the values 3, 2, 1 and 0 in the body and the
    // loop ends without using a wrapped index. The numbers 1 2 3 4 end up as 4, 3, 2, 1 in the
    // slots.
    for (std::size_t i = slots.size(); i-- > 0;) {
        slots[i] = read_number<float>(tokenizer);
    }
}

// A phrase such as "Ceiling Sky Z" reaches the reader as separate words, so each is asserted in
// turn.
void assert_words(text::tokenizer& tokenizer, std::initializer_list<char const*> words) {
    for (char const* word : words) {
        tokenizer.assert_identifier(word);
    }
}

// Reads one surface, without its normal: the normals follow as a list of their own after the last
// surface. Material and adjoin may be negative for none. They are stored as read and checked by
// CheckLevelIndices, since the materials may come in a later section.
void ParseSurface(assets::level& lev, text::tokenizer& tokenizer) {
    skip_entry_label(tokenizer);
    assets::level_surface surface;
    surface.material = read_number<int>(tokenizer);
    surface.surface_flags = read_number<unsigned int>(tokenizer);
    surface.face_flags = read_number<unsigned int>(tokenizer);
    surface.geometry_mode = read_number<unsigned int>(tokenizer);
    surface.lighting_mode = read_number<unsigned int>(tokenizer);
    surface.texture_mode = read_number<unsigned int>(tokenizer);
    surface.adjoin = read_number<int>(tokenizer);
    surface.extra_light = read_number<float>(tokenizer);

    // The corners grow with what is read, never by the count alone; room for
    // a usual polygon's is made at once.
    unsigned int const corners = read_number<unsigned int>(tokenizer);
    surface.vertices.reserve(std::min(corners, 16u));
    // Corners come as pairs such as "12,7", a vertex and a texture vertex. The third slot holds 0
    // until the intensities are read.
    for (unsigned int i = 0; i < corners; ++i) {
        int const vertex = read_number<int>(tokenizer);
        tokenizer.assert_punctuator(",");
        int const texture_vertex = read_number<int>(tokenizer);
        surface.vertices.emplace_back(vertex, texture_vertex, 0.0f);
    }
    // The intensities stand after the last pair, one for each corner in the same order: three
    // corners mean three pairs and then three numbers.
    for (auto& corner : surface.vertices) {
        std::get<2>(corner) = read_number<float>(tokenizer);
    }
    lev.surfaces.push_back(std::move(surface));
}

} // namespace

// Takes nothing from the text; it gives the section a reader to call in the loader's table.
void ParseJKSection(assets::level&, text::tokenizer&, content_manager&, cog::compiler const&,
                    diagnostics::report&) {}

// The header has one fixed order, and each phrase is asserted before its value is read. Sector
// records differ: there a keyword picks the field.
void ParseHeaderSection(assets::level& lev, text::tokenizer& tokenizer, content_manager&,
                        cog::compiler const&, diagnostics::report&) {
    auto& header = lev.header;
    assert_words(tokenizer, {"Version"});
    header.version = read_number<int>(tokenizer);
    assert_words(tokenizer, {"world", "Gravity"});
    header.gravity = read_number<float>(tokenizer);
    assert_words(tokenizer, {"Ceiling", "Sky", "Z"});
    header.ceiling_sky_z = read_number<float>(tokenizer);
    assert_words(tokenizer, {"Horizon", "Distance"});
    header.horizon_distance = read_number<float>(tokenizer);
    assert_words(tokenizer, {"Horizon", "Pixels", "Per", "Rev"});
    header.horizon_pixels_per_rev = read_number<float>(tokenizer);
    assert_words(tokenizer, {"Horizon", "Sky", "Offset"});
    header.horizon_sky_offset.x() = read_number<float>(tokenizer);
    header.horizon_sky_offset.y() = read_number<float>(tokenizer);
    assert_words(tokenizer, {"Ceiling", "Sky", "Offset"});
    header.ceiling_sky_offset.x() = read_number<float>(tokenizer);
    header.ceiling_sky_offset.y() = read_number<float>(tokenizer);
    assert_words(tokenizer, {"MipMap", "Distances"});
    read_distances(header.mipmap_distances, tokenizer);
    assert_words(tokenizer, {"LOD", "Distances"});
    read_distances(header.lod_distances, tokenizer);
    assert_words(tokenizer, {"Perspective", "distance"});
    header.perspective_distance = read_number<float>(tokenizer);
    assert_words(tokenizer, {"Gouraud", "distance"});
    header.gouraud_distance = read_number<float>(tokenizer);
}

// The lists come in one fixed order: colormaps, vertices, texture vertices, adjoins, surfaces and
// normals. Entries are appended in reading order, and that position, not the label, is the index
// by which other records refer to them.
void ParseGeoresourceSection(assets::level& lev, text::tokenizer& tokenizer, content_manager& manager,
                             cog::compiler const&, diagnostics::report&) {
    // Every list grows with the entries read, never by a count alone: room
    // is made for no more entries than the rest of the text could hold, each
    // token taking a byte at least.
    assert_words(tokenizer, {"World", "Colormaps"});
    unsigned int count = read_number<unsigned int>(tokenizer);
    for (unsigned int i = 0; i < count; ++i) {
        skip_entry_label(tokenizer);
        std::string const name = tokenizer.get_space_delimited_string();
        auto const* colormap = &manager.load<assets::colormap>(name);
        lev.colormaps.push_back(colormap);
        // Set once for the whole level, so a second georesource section does not replace it.
        // RequireColormap hands out this one.
        if (lev.first_colormap == nullptr) {
            lev.first_colormap = colormap;
        }
    }

    assert_words(tokenizer, {"World", "Vertices"});
    count = read_number<unsigned int>(tokenizer);
    // Five is the label's two tokens and three coordinates. Texture vertices need four in the same
    // way, with two coordinates.
    reserve_entries(lev.vertices, count, tokenizer, 5);
    for (unsigned int i = 0; i < count; ++i) {
        skip_entry_label(tokenizer);
        lev.vertices.push_back(read_vector(tokenizer));
    }

    assert_words(tokenizer, {"World", "Texture", "Vertices"});
    count = read_number<unsigned int>(tokenizer);
    reserve_entries(lev.texture_vertices, count, tokenizer, 4);
    for (unsigned int i = 0; i < count; ++i) {
        skip_entry_label(tokenizer);
        float const u = read_number<float>(tokenizer);
        float const v = read_number<float>(tokenizer);
        lev.texture_vertices.emplace_back(u, v);
    }

    assert_words(tokenizer, {"World", "Adjoins"});
    count = read_number<unsigned int>(tokenizer);
    reserve_entries(lev.adjoins, count, tokenizer, 5);
    for (unsigned int i = 0; i < count; ++i) {
        skip_entry_label(tokenizer);
        assets::level_adjoin adjoin;
        adjoin.flags = read_number<unsigned int>(tokenizer);
        // The mirror is an index into this same list and may name an adjoin further down, so it
        // can be checked only when the list is complete.
        adjoin.mirror = read_number<int>(tokenizer);
        adjoin.distance = read_number<float>(tokenizer);
        lev.adjoins.push_back(adjoin);
    }

    assert_words(tokenizer, {"World", "Surfaces"});
    count = read_number<unsigned int>(tokenizer);
    // Eleven is the label's two tokens, the eight fields and the corner count, for a surface
    // without corners.
    reserve_entries(lev.surfaces, count, tokenizer, 11);
    for (unsigned int i = 0; i < count; ++i) {
        ParseSurface(lev, tokenizer);
    }

    // One normal for every surface the level holds, earlier sections' too.
    for (auto& surface : lev.surfaces) {
        // The label is passed over, not used to find the surface: the first normal goes to the
        // first surface, and so on.
        skip_entry_label(tokenizer);
        surface.normal = read_vector(tokenizer);
    }
}

// Reads as many records as announced. The fields of a record may come in any order, except that
// "surfaces" closes it. A field given twice keeps its last value, while repeated "vertices" lists
// add up.
void ParseSectorsSection(assets::level& lev, text::tokenizer& tokenizer, content_manager& manager,
                         cog::compiler const&, diagnostics::report& report) {
    assert_words(tokenizer, {"World", "sectors"});
    unsigned int const count = read_number<unsigned int>(tokenizer);
    // The shortest record is the word "surfaces" with two one-digit numbers, eight bytes and two.
    reserve_entries(lev.sectors, count, tokenizer, 10);

    text::token token;
    for (unsigned int i = 0; i < count; ++i) {
        assets::level_sector sector;
        for (bool done = false; !done;) {
            tokenizer.get_token(token);
            // This check is needed for the loop to end: a token at the end of the text would
            // otherwise count as an unknown field, and only "surfaces" sets done. The sector being
            // read is not added to the level.
            if (token.type == text::token_type::end_of_file) {
                report.add_error(sectors_stage, "unexpected end of file in sector", token.location);
                return;
            }

            switch (find_sector_field(token.value)) {
            case sector_field::sector:
                // Kept as written and not compared with the record's place in the list.
                // LinkAdjoinedSectors later copies this number to the surfaces that adjoin the
                // sector.
                sector.number = read_number<int>(tokenizer);
                break;
            case sector_field::flags:
                sector.flags = read_number<unsigned int>(tokenizer);
                break;
            case sector_field::ambient:
                // The table holds only the first word of "ambient light" and "extra light", so the
                // second is asserted here.
                tokenizer.assert_identifier("light");
                sector.ambient_light = read_number<float>(tokenizer);
                break;
            case sector_field::extra:
                tokenizer.assert_identifier("light");
                sector.extra_light = read_number<float>(tokenizer);
                break;
            case sector_field::colormap:
                // Only the index is kept, negative for none; ResolveSectors turns it into a
                // pointer after the check.
                sector.colormap_index = read_number<int>(tokenizer);
                break;
            case sector_field::tint:
                sector.tint = read_vector(tokenizer);
                break;
            // Reading both corners keeps the tokenizer in step, but ResolveSectors later replaces
            // this box, and the collide box, with one computed from the vertices.
            case sector_field::boundbox: {
                vector3 const min = read_vector(tokenizer);
                vector3 const max = read_vector(tokenizer);
                sector.bound_box = {min, max};
                break;
            }
            case sector_field::collidebox: {
                vector3 const min = read_vector(tokenizer);
                vector3 const max = read_vector(tokenizer);
                sector.collide_box = {min, max};
                break;
            }
            case sector_field::sound: {
                std::string const name = tokenizer.get_space_delimited_string();
                // Loaded at once, unlike the materials, because a sound needs no colormap.
                sector.sound = &manager.load<assets::sound>(name);
                sector.sound_volume = read_number<float>(tokenizer);
                break;
            }
            case sector_field::center:
                sector.center = read_vector(tokenizer);
                break;
            case sector_field::radius:
                sector.radius = read_number<float>(tokenizer);
                break;
            case sector_field::vertices: {
                unsigned int const vertex_count = read_number<unsigned int>(tokenizer);
                reserve_entries(sector.vertices, vertex_count, tokenizer, 3);
                for (unsigned int k = 0; k < vertex_count; ++k) {
                    skip_entry_label(tokenizer);
                    // A negative index wraps in the cast, -1 to 4294967295, which
                    // CheckLevelIndices then finds outside the vertex list.
                    sector.vertices.push_back(static_cast<std::uint32_t>(read_number<int>(tokenizer)));
                }
                break;
            }
            case sector_field::surfaces:
                // The surfaces are a range of the level's list: 8 and 3 stand for surfaces 8, 9
                // and 10. Being the last field, it also ends the record.
                sector.first_surface = read_number<int>(tokenizer);
                sector.surface_count = read_number<int>(tokenizer);
                done = true;
                break;
            case sector_field::unknown:
                // An unknown word costs only its own line; the record goes on with the next one.
                tokenizer.skip_to_next_line();
                report.add_warning(sectors_stage,
                                   (boost::format("unhandled sector field '%s'") % token.value).str(),
                                   token.location);
                break;
            }
        }
        lev.sectors.push_back(std::move(sector));
    }
}

} // namespace tolm::content::loaders::level_sections
