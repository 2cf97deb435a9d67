#pragma once

#include "base/content/content_manager.hpp"
#include "cog/compiler.hpp"
#include "cog/message_id.hpp"
#include "cog/message_type.hpp"
#include "cog/script.hpp"
#include "cog/scripts/script_presenter.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/value.hpp"
#include "game/world/scripts/script_model.hpp"

#include <vector>

namespace tolm::game {
class level_state;
}

namespace tolm::game::world {
class level_model;
}

namespace tolm::game::world::scripts {

// The script engine's presenter, taught what a level knows: it creates the
// instances of the level's cogs, of thing class cogs and of inventory-bin
// cogs, links their symbols to the level's assets, templates, things,
// sectors and surfaces, delivers a thing's, sector's or surface's messages to
// the cogs linked to it, and lets a handler wait until a thing arrives.
//
// Level cog i lives in instance slot i; the shared instances of class and
// bin cogs follow in the order they are first needed.
class script_presenter : public cog::scripts::script_presenter {
public:
    using value = cog::vm::value;

    explicit script_presenter(level_state& state);

    void start(level_model& model, script_model& scripts);

    // Appends n empty slots.
    void create_level_dummy_instances(unsigned int n);
    // Makes level cog i in slot i from the level file's values, links it and
    // sends it "startup".
    void create_level_cog_instance(int i, cog::script const& code, content::content_manager& content,
                                   cog::compiler& compiler, std::vector<value> const& values);
    // Makes the script's shared instance unless it has one, links it and
    // sends it "startup".
    void create_global_cog_instance(cog::script const& code, content::content_manager& content,
                                    cog::compiler& compiler);

    // Delivers a message from a thing, sector or surface to the cogs linked
    // to it: a thing's capture cog and class cog, then every level cog whose
    // first matching symbol names the sender, each once.
    void send_message_to_linked(cog::message_id message, int sender, flags::message_type sender_type,
                                int source, flags::message_type source_type, value param0, value param1,
                                value param2, value param3);

    // Suspends the running handler until resume_wait_for_stop(thing); for an
    // id that names no thing the handler goes on.
    void wait_for_stop(int thing);
    // Resumes every handler waiting for the thing, in the order they began
    // to wait.
    void resume_wait_for_stop(int thing);
    // Drops the handlers waiting for a thing that is being destroyed, so that
    // a later thing under the same id does not wake them.
    void forget_waits_for(int thing);
    void capture_thing(int thing);
    // The shared instance of the thing's class cog, or -1.
    int get_thing_class_cog(int thing);

    // The verbs' operations.
    void send_message_from_cog(int cog, int message);
    value send_message_ex_from_cog(int cog, int message, value param0, value param1, value param2,
                                   value param3);

    static void register_verbs(cog::verbs::verb_table& verbs, level_state& state);

private:
    // Resolves and marks what the instance's symbols name.
    void link_symbols(int instance, content::content_manager& content);
    void link_asset(value& v, cog::symbols::symbol_type type, content::content_manager& content);

    level_model* model = nullptr;
    script_model* scripts = nullptr;
};

} // namespace tolm::game::world::scripts
