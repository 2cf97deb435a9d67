/*
 * Holds the complete list of script verbs and checks it against the table that registration fills.
 * A verb's id is its position in the order of registration, so the list is ordered too: a verb
 * added, dropped or moved shifts the ids of those after it. The first test registers everything
 * and compares name, id, result type and argument count row by row, then checks the edges of the
 * groups against literal ids. The second occupies one name beforehand and checks how far
 * registration gets before it throws.
 */
#include "client/client_verbs.hpp"
#include "cog/verbs/exception.hpp"
#include "cog/verbs/verb_table.hpp"
#include "game/level_state.hpp"
#include "game/world/level_presenter.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using tolm::cog::verbs::verb_id;
using tolm::cog::verbs::verb_redefinition_exception;
using tolm::cog::vm::type;

// What a script can rely on for one verb. The id is left out, because it is the row's index in the
// list below; a row put in the wrong place therefore fails for itself and for the rows it
// displaces.
struct verb_row {
    char const* name;
    // A key of result_kinds, which turns the word into the type that the verb reports.
    char const* result;
    // The number of values the verb takes from a script. For example, jksetsaberinfo takes 9 and
    // fireprojectile takes 10.
    unsigned int arguments;
};

// The run's verbs in registration order: the id is the row's position.
std::vector<verb_row> const run_verbs = {
    // 0: client
    {"bitclear", "int", 2},
    {"bitset", "int", 2},
    {"bittest", "int", 2},
    {"rand", "float", 0},
    {"randvec", "vector", 0},
    {"vectoradd", "vector", 2},
    {"vectorcross", "vector", 2},
    {"vectordist", "float", 2},
    {"vectordot", "float", 2},
    {"vectorlen", "float", 1},
    {"vectornorm", "vector", 1},
    {"vectorscale", "vector", 2},
    {"vectorset", "vector", 3},
    {"vectorsub", "vector", 2},
    {"vectorx", "float", 1},
    {"vectory", "float", 1},
    {"vectorz", "float", 1},
    // 17: script engine
    {"getparam", "int", 1},
    {"getsenderid", "int", 0},
    {"getsenderref", "int", 0},
    {"getsendertype", "int", 0},
    {"getsourceref", "int", 0},
    {"getsourcetype", "int", 0},
    {"returnex", "void", 1},
    {"setpulse", "void", 1},
    {"settimer", "void", 1},
    {"settimerex", "void", 4},
    {"killtimerex", "void", 1},
    {"sleep", "void", 1},
    {"getmastercog", "int", 0},
    {"getselfcog", "int", 0},
    {"setmastercog", "void", 1},
    // 32: camera
    {"cyclecamera", "void", 0},
    {"getcamerastateflags", "int", 0},
    {"getcurrentcamera", "int", 0},
    {"getprimaryfocus", "int", 1},
    {"setcamerafocus", "void", 2},
    {"setcamerastateflags", "void", 1},
    {"setcurrentcamera", "void", 1},
    {"setpovshake", "void", 4},
    {"jksetpovmodel", "void", 2},
    {"jksetwaggle", "void", 3},
    {"jkplaypovkey", "int", 4},
    {"jkstoppovkey", "void", 3},
    // 44: surface animations
    {"materialanim", "int", 3},
    {"getsurfaceanim", "int", 1},
    {"stopsurfaceanim", "void", 1},
    {"getwallcel", "int", 1},
    {"setwallcel", "int", 2},
    {"surfaceanim", "int", 3},
    {"slideceilingsky", "int", 2},
    {"slidesurface", "int", 3},
    {"slidewall", "int", 3},
    {"stopanim", "void", 1},
    {"surfacelightanim", "int", 4},
    // 55: level scripts
    {"sendmessage", "void", 2},
    {"sendmessageex", "dynamic", 6},
    {"waitforstop", "void", 1},
    {"capturething", "void", 1},
    {"getthingclasscog", "int", 1},
    // 60: sounds
    {"changesoundpitch", "void", 3},
    {"changesoundvol", "void", 3},
    {"playsong", "void", 3},
    {"playsoundlocal", "int", 4},
    {"playsoundpos", "int", 6},
    {"playsoundthing", "int", 6},
    {"setmusicvol", "void", 1},
    {"stopsound", "void", 2},
    // 68: keys
    {"getkeylen", "float", 1},
    {"playkey", "int", 4},
    {"playmode", "int", 2},
    {"stopkey", "void", 3},
    // 72: inventory
    {"changeinv", "void", 3},
    {"getinv", "int", 2},
    {"getinvmax", "int", 2},
    {"getinvmin", "int", 2},
    {"isinvactivated", "bool", 2},
    {"isinvavailable", "bool", 2},
    {"setbinwait", "void", 3},
    {"setinv", "void", 3},
    {"setinvactivated", "void", 3},
    {"setinvavailable", "void", 3},
    {"assignweapon", "void", 2},
    {"activateweapon", "void", 3},
    {"autoselectweapon", "int", 2},
    {"changefirerate", "void", 2},
    {"deactivateweapon", "float", 2},
    {"getcurinvweapon", "int", 1},
    {"getcurweapon", "int", 1},
    {"getcurweaponmode", "int", 0},
    {"selectweapon", "void", 2},
    {"setcurinvweapon", "void", 2},
    {"setcurweapon", "void", 2},
    {"setfirewait", "void", 2},
    {"setmountwait", "void", 2},
    {"cleargoalflags", "void", 3},
    {"setgoalflags", "void", 3},
    // 97: the level presenter
    {"aiclearmode", "void", 2},
    {"aigetmode", "int", 1},
    {"aisetlookframe", "void", 2},
    {"aisetlookpos", "void", 2},
    {"aisetmode", "void", 2},
    {"aisetmoveframe", "void", 2},
    {"aisetmovepos", "void", 2},
    {"aisetmovespeed", "void", 2},
    {"aisetmovething", "void", 2},
    {"adddynamictint", "void", 4},
    {"gethealth", "float", 1},
    {"getthinghealth", "float", 1},
    {"haslos", "bool", 2},
    {"getcurframe", "int", 1},
    {"jumptoframe", "void", 3},
    {"movetoframe", "void", 3},
    {"pathmovepause", "void", 1},
    {"pathmoveresume", "void", 1},
    {"rotatepivot", "void", 3},
    {"getgametime", "float", 0},
    {"getleveltime", "float", 0},
    {"jkendlevel", "void", 1},
    {"jkdisablesaber", "void", 1},
    {"jkenablesaber", "void", 4},
    {"jksetsaberinfo", "void", 9},
    {"takeitem", "void", 2},
    {"getdifficulty", "int", 0},
    {"getautoswitch", "int", 0},
    {"getautopickup", "int", 0},
    {"jkgetsabercam", "int", 0},
    {"ismulti", "int", 0},
    {"getlocalplayerthing", "int", 0},
    {"jkgetlocalplayer", "int", 0},
    {"jkprintunistring", "void", 2},
    {"print", "void", 1},
    {"printint", "void", 1},
    {"clearsectorflags", "void", 2},
    {"getsectorflags", "int", 1},
    {"firstthinginsector", "int", 1},
    {"nextthinginsector", "int", 1},
    {"sectoradjoins", "void", 2},
    {"sectorlight", "void", 3},
    {"sectorsound", "void", 3},
    {"sectorthrust", "void", 3},
    {"setcolormap", "void", 2},
    {"setsectoradjoins", "void", 2},
    {"setsectorcolormap", "void", 2},
    {"setsectorflags", "void", 2},
    {"setsectorlight", "void", 3},
    {"setsectorthrust", "void", 3},
    {"setsectortint", "void", 2},
    {"clearadjoinflags", "void", 2},
    {"getfacegeomode", "int", 1},
    {"getsurfacecenter", "vector", 1},
    {"getsurfacesector", "int", 1},
    {"setadjoinflags", "void", 2},
    {"setfacegeomode", "void", 2},
    {"setfacetype", "void", 2},
    {"setsurfaceflags", "void", 2},
    {"setsurfacemat", "void", 2},
    {"surfacecenter", "vector", 1},
    {"loadsound", "int", 1},
    {"attachthingtothing", "void", 2},
    {"creatething", "int", 2},
    {"createthingatpos", "int", 4},
    {"fireprojectile", "int", 10},
    {"damagething", "float", 4},
    {"destroything", "void", 1},
    {"detachthing", "void", 1},
    {"getthingpos", "vector", 1},
    {"healthing", "void", 2},
    {"isthingmoving", "bool", 1},
    {"ismoving", "bool", 1},
    {"getthinglvec", "vector", 1},
    {"clearactorflags", "void", 2},
    {"getactorflags", "int", 1},
    {"setactorflags", "void", 2},
    {"clearthingflags", "void", 2},
    {"getthingflags", "int", 1},
    {"setthingflags", "void", 2},
    {"clearthingattachflags", "void", 2},
    {"getthingattachflags", "int", 1},
    {"setthingattachflags", "void", 2},
    {"jkclearflags", "void", 2},
    {"jkgetflags", "int", 1},
    {"jksetflags", "void", 2},
    {"getthingparent", "int", 1},
    {"getthingsector", "int", 1},
    {"getthingtype", "int", 1},
    {"setthinglight", "void", 3},
    {"thinglight", "void", 3},
    {"stopthing", "void", 1},
    {"setthingrotvel", "void", 2},
    {"applyforce", "void", 2},
    {"getthingthrust", "vector", 1},
    {"jksetweaponmesh", "void", 2},
    {"setarmedmode", "void", 2},
    {"getmajormode", "int", 1},
};

// Lets the rows name result types by short words. "dynamic" is for sendmessageex alone, whose
// result has no fixed type; "void" stands for the type none.
std::map<std::string, type> const result_kinds = {{"void", type::none},      {"int", type::integer},
                                                  {"float", type::floating}, {"bool", type::boolean},
                                                  {"vector", type::vector},  {"dynamic", type::dynamic}};

TEST(verb_table, holds_every_verb_of_the_run_under_its_id_with_its_result_and_arguments) {
    // Registration needs only the state and a source of random numbers, so the table can be
    // checked without loading a level.
    tolm::game::level_state state;
    tolm::utility::randomizer random;
    tolm::client::register_verbs(state, random);
    // The groups hold 17, 15, 12, 11, 5, 8, 4, 25 and 98 verbs, which makes 195. The literal
    // number keeps a row from disappearing together with its verb unnoticed.
    ASSERT_EQ(run_verbs.size(), 195u);
    // Catches a verb that was registered without a row; the loop below looks up only the names it
    // knows and would not see it.
    EXPECT_EQ(state.verbs.size(), run_verbs.size());
    for (unsigned int id = 0; id < run_verbs.size(); ++id) {
        auto const& row = run_verbs[id];
        // A starting value only, needed because the assignment happens inside the assertion's
        // statement.
        verb_id found(0);
        // A missing name ends the test here, since the checks that follow would otherwise describe
        // verb 0 in its place.
        ASSERT_NO_THROW(found = state.verbs.get_verb(row.name)) << row.name;
        // Ties the id to the position: getparam is the 18th row and must have id 17, right after
        // the client's 17 verbs numbered 0 to 16.
        EXPECT_EQ(static_cast<unsigned int>(found), id) << row.name;
        // Looked up by the id just found and not by name, so this also checks that the id leads
        // back to the right verb.
        auto const& verb = state.verbs.get_verb(found);
        // at() throws on a word that is not in the map, so a misspelt result in a row cannot pass
        // as some default type.
        EXPECT_EQ(verb.get_result_type(), result_kinds.at(row.result)) << row.name;
        EXPECT_EQ(verb.get_argument_count(), row.arguments) << row.name;
    }
    // The boundaries between the registrants.
    for (auto const& [name, id] : std::vector<std::pair<char const*, unsigned int>>{{"vectorz", 16},
                                                                                    {"getparam", 17},
                                                                                    {"setmastercog", 31},
                                                                                    {"cyclecamera", 32},
                                                                                    {"jkstoppovkey", 43},
                                                                                    {"materialanim", 44},
                                                                                    {"surfacelightanim", 54},
                                                                                    {"sendmessage", 55},
                                                                                    {"getthingclasscog", 59},
                                                                                    {"changesoundpitch", 60},
                                                                                    {"stopsound", 67},
                                                                                    {"getkeylen", 68},
                                                                                    {"stopkey", 71},
                                                                                    {"changeinv", 72},
                                                                                    {"setgoalflags", 96},
                                                                                    {"aiclearmode", 97},
                                                                                    {"getmajormode", 194}}) {
        // These ids are written out, unlike the positions in the loop above. If a verb and its row
        // both moved from one group to another, the count and the loop would still agree, but an
        // edge would shift: without rand among the client verbs, vectorz would be 15 and not 16.
        EXPECT_EQ(static_cast<unsigned int>(state.verbs.get_verb(name)), id) << name;
    }
}

// Registration is not undone on failure: verbs added before the clash stay usable, and those due
// after it are never added.
TEST(verb_table, a_name_registered_before_stops_the_level_registration_there) {
    tolm::game::level_state state;
    // Takes id 0, which moves the ids of everything registered afterwards up by one. It has no
    // arguments while the level's print has one, so the name alone is enough for a clash.
    state.verbs.add_verb<void, 0>("print", [] {});
    // Calls the level's own registration without the client's, so the 17 client verbs and the
    // script engine's 15 are not in this table.
    EXPECT_THROW(tolm::game::world::level_presenter::register_verbs(state.verbs, state),
                 verb_redefinition_exception);
    // The presenters' 65 and the level's 34 before "print" were added.
    EXPECT_EQ(state.verbs.size(), 1u + 65u + 34u);
    // The last verb to get in. In the full table it has id 130; without the 32 verbs of the client
    // and the script engine, and with the early print in front, that becomes 130 - 32 + 1 = 99.
    EXPECT_EQ(static_cast<unsigned int>(state.verbs.get_verb("jkprintunistring")), 99u);
    // printint comes directly after print in the order, so its absence shows that registration
    // stopped at the clash and did not merely skip the one name.
    EXPECT_THROW(state.verbs.get_verb("printint"), tolm::cog::verbs::undefined_verb_exception);
    // The very last verb of the full list, absent for the same reason; nothing resumes
    // registration further down.
    EXPECT_THROW(state.verbs.get_verb("getmajormode"), tolm::cog::verbs::undefined_verb_exception);
}

} // namespace
