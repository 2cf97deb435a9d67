#pragma once

#include "base/content/asset.hpp"

#include <SFML/Audio/SoundBuffer.hpp>

namespace tolm::content::loaders {
class sound_loader;
}

namespace tolm::content::assets {

// Decoded samples, played through sf::Sound objects.
class sound : public asset {
public:
    using loader = loaders::sound_loader;

    sf::SoundBuffer buffer;
};

} // namespace tolm::content::assets
