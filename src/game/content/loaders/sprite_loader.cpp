/*
 * Reads a sprite as a plain sequence of values: the material's name first, then its numbers. The
 * values carry no labels, so the order of the reads is the format itself, and moving one shifts
 * every value after it.
 */
#include "game/content/loaders/sprite_loader.hpp"
#include "base/content/content_manager.hpp"
#include "game/content/assets/material.hpp"
#include "game/content/assets/sprite.hpp"
#include "game/content/loaders/material_loader.hpp"
#include "game/content/loaders/read_number.hpp"

#include <functional>
#include <string>

namespace tolm::content::loaders {

std::vector<boost::filesystem::path> const sprite_loader::asset_root_path = {"misc/spr"};

// Kept by reference for the material load in parse, so the colormap has to outlive the loader.
sprite_loader::sprite_loader(assets::colormap const& colormap) : colormap(colormap) {}

std::unique_ptr<asset> sprite_loader::parse(text::tokenizer& tokenizer, content_manager& manager,
                                            diagnostics::report&) {
    auto result = std::make_unique<assets::sprite>();

    std::string const material_name = tokenizer.get_space_delimited_string();
    // The cref wrapper passes the colormap on as a reference, so forwarding it copies no colormap.
    // The sprite stores only the material's address and does not own it.
    result->material = &manager.load<assets::material>(material_name, std::cref(colormap));

    result->type = read_number<int>(tokenizer);
    result->width = read_number<float>(tokenizer);
    result->height = read_number<float>(tokenizer);
    result->geometry_mode = static_cast<flags::geometry_mode>(read_number<unsigned int>(tokenizer));
    result->light_mode = static_cast<flags::light_mode>(read_number<unsigned int>(tokenizer));
    result->texture_mode = read_number<unsigned int>(tokenizer);
    result->extra_light = read_number<float>(tokenizer);
    result->offset = read_vector(tokenizer);

    return result;
}

} // namespace tolm::content::loaders
