#pragma once

#include "base/content/text_loader.hpp"

#include <vector>

namespace tolm::content::loaders {

// Reads a SND file into an assets::soundclass, loading its sounds through the
// content manager.
class soundclass_loader : public text_loader {
public:
    static std::vector<boost::filesystem::path> const asset_root_path;

    std::unique_ptr<asset> parse(text::tokenizer& tokenizer, content_manager& manager,
                                 diagnostics::report& report) override;
};

} // namespace tolm::content::loaders
