// Generates the demo's data folder: tolm_demo SOURCES ENGINE_RESOURCE OUTPUT
// writes OUTPUT/game/restricted, OUTPUT/game/resource (the engine's shaders
// and the HUD's files) and OUTPUT/game/episode/demo.gob (the demo episode).
#include "demo/tree.hpp"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "Usage: tolm_demo SOURCES ENGINE_RESOURCE OUTPUT\n";
        return 2;
    }
    try {
        boost::filesystem::path const output = argv[3];
        tolm::demo::make_data_folders(output);
        tolm::demo::write_resource(argv[2], output / "game" / "resource");
        tolm::demo::write_demo_episode(argv[1], output / "game" / "episode" / "demo.gob");
    } catch (std::exception const& e) {
        std::cerr << "tolm_demo: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
