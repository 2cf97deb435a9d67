// The level's verbs, in registration order: a verb's id is its place in the
// run's table, so this order is fixed. The presenters register theirs first
// (camera 32 to 43, surface animations 44 to 54, level scripts 55 to 59,
// sounds 60 to 67, keys 68 to 71, inventory 72 to 96; physics none), then
// the level presenter its own 98 (97 to 194), after the client's 17 and the
// script engine's 15.
#include "game/world/animations/animation_presenter.hpp"
#include "game/world/camera/camera_presenter.hpp"
#include "game/world/inventory/inventory_presenter.hpp"
#include "game/world/keys/key_presenter.hpp"
#include "game/world/physics/physics_presenter.hpp"
#include "game/world/scripts/script_presenter.hpp"
#include "game/world/sounds/sound_presenter.hpp"
#include "game/world/verb_registrar.hpp"

namespace tolm::game::world {

namespace {

using l = level_presenter;
using v = l::vector;
using thing_fields = components::thing;

// A verb of a fixed result.
template <int Result>
int constant(l&) {
    // The level argument is unused but required, because the registrar recognises a free function
    // by its leading owner parameter. The result still depends on a running level: "getautopickup"
    // gives 15 while one runs and the failure value -1 otherwise.
    return Result;
}

// The thrust of "sectorthrust" and "setsectorthrust": the direction made of
// length 1, times the magnitude; no direction gives no thrust.
void sector_thrust(l& p, sector_ref s, v direction, float magnitude) {
    // Measured once, for both the test and the division. A zero direction, or one whose length is
    // not a number, fails the comparison and gives the zero vector instead of a division by zero.
    float const length = math::length(direction);
    // For direction (0, 3, 4) and magnitude 2 the length is 5, so the thrust is (0, 1.2, 1.6). A
    // magnitude of -2 turns it round to (0, -1.2, -1.6).
    p.set_sector_thrust(s, length > 0.0f ? direction / length * magnitude : v());
}

// Lets a script pass the colour as three numbers where the presenter takes one vector. The
// registrar leaves out the owner when it counts arguments, so the verb takes four. The player is a
// plain int and is passed on without a lookup, unlike a thing_ref.
void add_tint(l& p, int player, float red, float green, float blue) {
    p.add_dynamic_tint(player, v(red, green, blue));
}

} // namespace

// Can run before any level exists, because each verb looks up the current level when it is called.
// The verbs keep a reference to state, so it must outlive the table. Registering the same
// operation under two names gives two ids: "gethealth" is 107 and "getthinghealth" 108. A verb
// inserted ahead of them would move both, and every id after them, up by one.
void level_presenter::register_verbs(cog::verbs::verb_table& verbs, level_state& state) {
    // Camera verbs start at 32 only if the client's and the script engine's verbs are already in
    // the table, so this function has to be called after those are registered.
    camera::camera_presenter::register_verbs(verbs, state);
    animations::animation_presenter::register_verbs(verbs, state);
    scripts::script_presenter::register_verbs(verbs, state);
    sounds::sound_presenter::register_verbs(verbs, state);
    keys::key_presenter::register_verbs(verbs, state);
    // Takes the ids up to 96, so a verb added or removed here moves the whole chain below.
    inventory::inventory_presenter::register_verbs(verbs, state);
    // Adds no ids at present. A verb registered there would take 97 and push the level presenter's
    // own verbs up by one.
    physics::physics_presenter::register_verbs(verbs, state);

    // The level presenter is itself the owner, so the accessor returns its argument. The registrar
    // is a temporary that dies at the end of the chain; the verbs hold a copy of the accessor and
    // a reference to state, not the registrar. What a bad id does follows from each parameter
    // type: "getthingsector" takes a thing_ref and returns -1 without being called, while
    // "destroything" takes a plain int and queues whatever it is given. The flag verbs change just
    // the given bits: setting 0x5 on 0x2 gives 0x7, and clearing 0x1 then leaves 0x6.
    verb_registrar<l>(verbs, state, [](l& p) -> l& { return p; })
        .add<&flag_verbs<&thing_fields::ai_mode>::clear>("aiclearmode")
        .add<&flag_verbs<&thing_fields::ai_mode>::get>("aigetmode")
        .add<&l::ai_set_look_frame>("aisetlookframe")
        .add<&l::ai_set_look_pos>("aisetlookpos")
        .add<&flag_verbs<&thing_fields::ai_mode>::set>("aisetmode")
        .add<&l::ai_set_move_frame>("aisetmoveframe")
        .add<&l::ai_set_move_pos>("aisetmovepos")
        .add<&l::ai_set_move_speed>("aisetmovespeed")
        .add<&l::ai_set_move_thing>("aisetmovething")
        .add<&add_tint>("adddynamictint")
        .add<&l::get_thing_health>("gethealth")
        .add<&l::get_thing_health>("getthinghealth")
        .add<&l::has_los>("haslos")
        .add<&l::get_cur_frame>("getcurframe")
        .add<&l::jump_to_frame>("jumptoframe")
        .add<&l::move_to_frame>("movetoframe")
        .add<&l::path_move_pause>("pathmovepause")
        .add<&l::path_move_resume>("pathmoveresume")
        .add<&l::rotate_pivot>("rotatepivot")
        .add<&l::get_game_time>("getgametime")
        .add<&l::get_level_time>("getleveltime")
        .add<&l::jk_end_level>("jkendlevel")
        .add<&l::jk_disable_saber>("jkdisablesaber")
        .add<&l::jk_enable_saber>("jkenablesaber")
        .add<&l::jk_set_saber_info>("jksetsaberinfo")
        .add<&l::take_item>("takeitem")
        .add<&constant<1>>("getdifficulty")
        .add<&constant<3>>("getautoswitch")
        .add<&constant<15>>("getautopickup")
        .add<&constant<1>>("jkgetsabercam")
        .add<&constant<0>>("ismulti")
        .add<&l::get_local_player_thing>("getlocalplayerthing")
        .add<&l::get_local_player_thing>("jkgetlocalplayer")
        .add<&l::jk_print_uni_string>("jkprintunistring")
        .add<&l::print>("print")
        .add<&l::print_int>("printint")
        .add<&flag_verbs<&content::assets::level_sector::flags>::clear>("clearsectorflags")
        .add<&flag_verbs<&content::assets::level_sector::flags>::get>("getsectorflags")
        .add<&l::first_thing_in_sector>("firstthinginsector")
        .add<&l::next_thing_in_sector>("nextthinginsector")
        .add<&l::set_sector_adjoins>("sectoradjoins")
        .add<&l::set_sector_light>("sectorlight")
        .add<&l::sector_sound>("sectorsound")
        .add<&sector_thrust>("sectorthrust")
        .add<&l::set_sector_colormap>("setcolormap")
        .add<&l::set_sector_adjoins>("setsectoradjoins")
        .add<&l::set_sector_colormap>("setsectorcolormap")
        .add<&flag_verbs<&content::assets::level_sector::flags>::set>("setsectorflags")
        .add<&l::set_sector_light>("setsectorlight")
        .add<&sector_thrust>("setsectorthrust")
        .add<&l::set_sector_tint>("setsectortint")
        .add<&l::clear_adjoin_flags>("clearadjoinflags")
        .add<&l::get_face_geo_mode>("getfacegeomode")
        .add<&l::get_surface_center>("getsurfacecenter")
        .add<&l::get_surface_sector>("getsurfacesector")
        .add<&l::set_adjoin_flags>("setadjoinflags")
        .add<&l::set_face_geo_mode>("setfacegeomode")
        .add<&flag_verbs<&surface::face_flags>::set>("setfacetype")
        .add<&flag_verbs<&surface::surface_flags>::set>("setsurfaceflags")
        .add<&l::set_surface_mat>("setsurfacemat")
        .add<&l::get_surface_center>("surfacecenter")
        .add<&l::load_sound>("loadsound")
        .add<&l::attach_thing_to_thing>("attachthingtothing")
        .add<&l::create_thing_at_thing>("creatething")
        .add<&l::create_thing_at_pos>("createthingatpos")
        .add<&l::fire_projectile>("fireprojectile")
        .add<&l::damage_thing>("damagething")
        .add<&l::destroy_thing>("destroything")
        .add<&l::detach_thing>("detachthing")
        .add<&l::get_thing_pos>("getthingpos")
        .add<&l::heal_thing>("healthing")
        .add<&l::is_thing_moving>("isthingmoving")
        .add<&l::is_thing_moving>("ismoving")
        .add<&l::get_thing_lvec>("getthinglvec")
        .add<&flag_verbs<&thing_fields::actorflags>::clear>("clearactorflags")
        .add<&flag_verbs<&thing_fields::actorflags>::get>("getactorflags")
        .add<&flag_verbs<&thing_fields::actorflags>::set>("setactorflags")
        .add<&flag_verbs<&thing_fields::thingflags>::clear>("clearthingflags")
        .add<&flag_verbs<&thing_fields::thingflags>::get>("getthingflags")
        .add<&flag_verbs<&thing_fields::thingflags>::set>("setthingflags")
        .add<&flag_verbs<&thing_fields::attach_flags>::clear>("clearthingattachflags")
        .add<&flag_verbs<&thing_fields::attach_flags>::get>("getthingattachflags")
        .add<&flag_verbs<&thing_fields::attach_flags>::set>("setthingattachflags")
        .add<&flag_verbs<&thing_fields::saber_flags>::clear>("jkclearflags")
        .add<&flag_verbs<&thing_fields::saber_flags>::get>("jkgetflags")
        .add<&flag_verbs<&thing_fields::saber_flags>::set>("jksetflags")
        .add<&l::get_thing_parent>("getthingparent")
        .add<&l::get_thing_sector>("getthingsector")
        .add<&l::get_thing_type>("getthingtype")
        .add<&l::set_thing_light>("setthinglight")
        .add<&l::set_thing_light>("thinglight")
        .add<&l::stop_thing>("stopthing")
        .add<&l::set_thing_rot_vel>("setthingrotvel")
        .add<&l::apply_force>("applyforce")
        .add<&l::get_thing_thrust>("getthingthrust")
        .add<&l::jk_set_weapon_mesh>("jksetweaponmesh")
        .add<&l::set_armed_mode>("setarmedmode")
        .add<&l::get_major_mode>("getmajormode");
}

} // namespace tolm::game::world
