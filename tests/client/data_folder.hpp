#pragma once

// Data folders for the game program's tests: the engine's resource folder as
// the demo generator lays it out, and episode containers holding a one-room
// level whose cog is given.

#include "demo/tree.hpp"
#include "game/content/vfs/temporary_folder.hpp"
#include "support/resource_folder.hpp"
#include "writers/gob_writer.hpp"

#include <string>

namespace tolm::test {

// A closed cube from (0, 0, 0) to (1, 1, 1), its surfaces facing inwards, with
// a player start in it and one level cog, "level.cog".
inline std::string const one_room_level =
    "SECTION: JK\n"
    "SECTION: GEORESOURCE\n"
    "World Colormaps 1\n0: dflt.cmp\n"
    "World vertices 8\n"
    "0: 0 0 0\n1: 1 0 0\n2: 1 1 0\n3: 0 1 0\n4: 0 0 1\n5: 1 0 1\n6: 1 1 1\n7: 0 1 1\n"
    "World texture vertices 1\n0: 0 0\n"
    "World adjoins 0\n"
    "World surfaces 6\n"
    "0: -1 0x1 0 4 3 1 -1 0 4 0,0 1,0 2,0 3,0 1 1 1 1\n"
    "1: -1 0 0 4 3 1 -1 0 4 4,0 7,0 6,0 5,0 1 1 1 1\n"
    "2: -1 0 0 4 3 1 -1 0 4 0,0 3,0 7,0 4,0 1 1 1 1\n"
    "3: -1 0 0 4 3 1 -1 0 4 1,0 5,0 6,0 2,0 1 1 1 1\n"
    "4: -1 0 0 4 3 1 -1 0 4 0,0 4,0 5,0 1,0 1 1 1 1\n"
    "5: -1 0 0 4 3 1 -1 0 4 3,0 2,0 6,0 7,0 1 1 1 1\n"
    "0: 0 0 1\n1: 0 0 -1\n2: 1 0 0\n3: -1 0 0\n4: 0 1 0\n5: 0 -1 0\n"
    "SECTION: SECTORS\n"
    "World sectors 1\n"
    "SECTOR 0\nFLAGS 0\nAMBIENT LIGHT 1\nEXTRA LIGHT 0\nCOLORMAP 0\nTINT 0 0 0\n"
    "VERTICES 8\n0: 0\n1: 1\n2: 2\n3: 3\n4: 4\n5: 5\n6: 6\n7: 7\nSURFACES 0 6\n"
    "SECTION: COGS\n"
    "World cogs 1\n0: level.cog\nend\n"
    "SECTION: TEMPLATES\n"
    "World templates 1\n"
    "player none type=player move=physics size=0.065 movesize=0.065\n"
    "end\n"
    "SECTION: THINGS\n"
    "World things 1\n0: player start 0.5 0.5 0.2 0 0 0 0\nend\n";

// A level cog whose handlers hold the given statements.
inline std::string level_cog(std::string const& startup, std::string const& timer = "") {
    return "symbols\nmessage startup\nmessage timer\nend\ncode\nstartup:\n" + startup +
           "\n    return;\ntimer:\n" + timer + "\n    return;\nend\n";
}

// An episode container: episode.jk naming the episode, the one-room level
// under level_name with the given cog, and an inventory of one bin.
inline writers::gob_writer one_room_episode(std::string const& episode_name, std::string const& level_name,
                                            std::string const& cog) {
    writers::gob_writer gob;
    gob.add("episode.jk",
            "\"" + episode_name + "\"\nTYPE 1\nSEQ 1\n1: 1 1 LEVEL " + level_name + " 0 0 -1 -1\nend\n")
        .add("jkl\\" + level_name, one_room_level)
        .add("cog\\level.cog", cog)
        .add("misc\\items.dat", "health 40 0 200 0x20\nend\n");
    return gob;
}

// A working folder for the game: game/restricted, game/resource laid out by
// the demo generator, and game/episode, empty until episodes are added.
class data_folder {
public:
    data_folder() {
        demo::make_data_folders(folder.path);
        demo::write_resource(resource_folder(), folder.path / "game" / "resource");
    }

    // Writes an episode container under game/episode.
    void add_episode(std::string const& file_name, writers::gob_writer const& gob) const {
        gob.write(folder.path / "game" / "episode" / file_name);
    }

    boost::filesystem::path const& path() const { return folder.path; }

private:
    temporary_folder folder;
};

} // namespace tolm::test
