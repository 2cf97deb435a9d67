#pragma once

#include "cog/message_id.hpp"
#include "cog/script.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/program.hpp"
#include "cog/vm/value.hpp"
#include "cog/vm/virtual_machine.hpp"

#include <cstdint>
#include <vector>

namespace tolm::cog {

// A compiled script running with its own heap, one value per symbol in
// table order. The script must outlive the instance and stay unchanged.
class instance {
public:
    // The heap starts empty; the creator fills it.
    explicit instance(script const& code);

    instance(instance const&) = delete;
    instance& operator=(instance const&) = delete;

    // Runs the message's handler (address 0, which returns at once, when the
    // script has none). A message number beyond the jump table throws
    // vm::jump_table_index_exception.
    void call(verbs::verb_table& verbs, vm::virtual_machine& machine, message_id message, void* system);
    // Continues a suspended handler at the address.
    void resume(verbs::verb_table& verbs, vm::virtual_machine& machine, std::uint32_t address, void* system);

    script const& get_script() const { return code; }

    std::vector<vm::value> heap;

private:
    script const& code;
    // The script's code decoded from address 0 and every handler.
    vm::program decoded;
};

} // namespace tolm::cog
