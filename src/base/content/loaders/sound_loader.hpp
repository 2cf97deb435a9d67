#pragma once

#include "base/content/loader.hpp"

#include <vector>

namespace tolm::content::loaders {

// Decodes one sound file, of any format the audio library recognises by its
// content, into an assets::sound. A file that does not decode gives a sound
// with an empty buffer.
class sound_loader : public loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    std::unique_ptr<asset> deserialize(boost::filesystem::path const& filename, io::read_only_file& file,
                                       content_manager& manager, diagnostics::report& report) override;
};

} // namespace tolm::content::loaders
