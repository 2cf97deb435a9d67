// game "Episode Name" levelfilename.jkl: plays a level of the data under
// game/restricted, game/resource and game/episode of the working folder.
#include "base/diagnostics/stream_report.hpp"
#include "base/exception.hpp"
#include "client/application.hpp"
#include "game/content/vfs/virtual_file_system.hpp"

#include <boost/core/demangle.hpp>

#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <typeinfo>

namespace {

// The exception's message, or its type where it carries none (the system's
// own exceptions never do).
std::string describe(std::exception const& e) {
    char const* const message = e.what();
    if (dynamic_cast<tolm::exception const*>(&e) != nullptr || message == nullptr || *message == '\0' ||
        std::strcmp(message, "std::exception") == 0) {
        return boost::core::demangle(typeid(e).name());
    }
    return message;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cout << "Usage: game \"Episode Name\" levelfilename.jkl" << std::endl;
        return 0;
    }
    std::string const episode_name = argv[1];
    std::string const level_name = argv[2];

    // What escapes start-up or the loop ends the run with one line on the
    // standard error and status 1; the diagnostics of the failure are on the
    // standard output before it. Leaving the block destroys the application,
    // the file system and the report in that order.
    try {
        tolm::diagnostics::stream_report report(std::cout);
        tolm::content::vfs::virtual_file_system file_system("game/restricted", "game/resource",
                                                            "game/episode", report);
        tolm::client::application app(file_system, report, episode_name, level_name);
        app.run();
    } catch (std::exception const& e) {
        std::cout.flush();
        std::cerr << "game: " << describe(e) << std::endl;
        return 1;
    } catch (...) {
        std::cout.flush();
        std::cerr << "game: an exception of unknown type" << std::endl;
        return 1;
    }
    return 0;
}
