#pragma once

#include "base/content/asset.hpp"
#include "base/diagnostics/report.hpp"
#include "base/io/read_only_file.hpp"

#include <boost/filesystem/path.hpp>
#include <memory>

namespace tolm::content {

class content_manager;

// Turns one file into one asset. Every loader class also has a static
// asset_root_path: the folders searched, in order, for its assets.
class loader {
public:
    virtual ~loader() = default;

    // filename is the path under which the file was found (root / name).
    virtual std::unique_ptr<asset> deserialize(boost::filesystem::path const& filename,
                                               io::read_only_file& file, content_manager& manager,
                                               diagnostics::report& report) = 0;
};

} // namespace tolm::content
