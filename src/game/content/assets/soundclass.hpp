#pragma once

#include "base/content/asset.hpp"

#include <array>
#include <cstdint>

namespace tolm::content::loaders {
class soundclass_loader;
}

namespace tolm::content::assets {

// How one subclass sounds; the values shown are those of an unset slot.
class soundclass_entry {
public:
    // Id of an assets::sound in the content manager that loaded the class;
    // -1 for none.
    std::int32_t sound = -1;
    // The bits of tolm::flags::sound_flag.
    std::int32_t flags = 0;
    float min_radius = 1.0f;
    float max_radius = 4.0f;
    float volume = 1.0f;
};

// A SND file: a sound per tolm::flags::sound_subclass_type.
class soundclass : public asset {
public:
    using loader = loaders::soundclass_loader;

    std::array<soundclass_entry, 128> entries{};
};

} // namespace tolm::content::assets
