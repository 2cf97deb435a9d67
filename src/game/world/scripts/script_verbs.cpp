/*
 * Makes the script presenter's messaging, waiting and capturing methods callable from cog scripts
 * by binding each to a verb name. The registrar is given a function that gets the script presenter
 * from the level presenter, so the verbs act on that object.
 */
#include "game/world/scripts/script_presenter.hpp"
#include "game/world/verb_registrar.hpp"

namespace tolm::game::world::scripts {

void script_presenter::register_verbs(cog::verbs::verb_table& verbs, level_state& state) {
    verb_registrar<script_presenter>(verbs, state,
                                     [](level_presenter& p) -> script_presenter& { return p.get_scripts(); })
        .add<&script_presenter::send_message_from_cog>("sendmessage")
        .add<&script_presenter::send_message_ex_from_cog>("sendmessageex")
        .add<&script_presenter::wait_for_stop>("waitforstop")
        .add<&script_presenter::capture_thing>("capturething")
        .add<&script_presenter::get_thing_class_cog>("getthingclasscog");
}

} // namespace tolm::game::world::scripts
