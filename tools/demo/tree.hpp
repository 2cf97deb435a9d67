#pragma once

#include <boost/filesystem/path.hpp>

namespace tolm::demo {

// Makes root/game/restricted, root/game/resource and root/game/episode: the
// working folder that the game program runs in.
void make_data_folders(boost::filesystem::path const& root);

// Fills a resource folder: the engine's shaders, copied from engine_resource
// (the project's game/resource), and the HUD's colormap "dflt.cmp", status
// bitmaps "statusleft16.bm" and "statusright16.bm" and font "msgfont16.sft",
// and the music's first track "music/1/1.ogg".
void write_resource(boost::filesystem::path const& engine_resource, boost::filesystem::path const& folder);

// Writes the demo episode's container: every text source under sources
// (README.md aside) under its relative path, and the generated materials and
// sounds.
void write_demo_episode(boost::filesystem::path const& sources, boost::filesystem::path const& container);

} // namespace tolm::demo
