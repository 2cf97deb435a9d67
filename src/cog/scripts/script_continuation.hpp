#pragma once

#include "cog/message_id.hpp"
#include "cog/message_type.hpp"
#include "cog/vm/value.hpp"

#include <cstdint>

namespace tolm::cog::scripts {

// One handler activation: the instance it runs in, the message it handles,
// the message's sender, source and parameters, the value the handler
// returns, and where a suspended handler continues (0 for a new message).
class script_continuation {
public:
    int instance;
    message_id message;
    int sender_id;
    int sender;
    flags::message_type sender_type;
    int source;
    flags::message_type source_type;
    vm::value param0;
    vm::value param1;
    vm::value param2;
    vm::value param3;
    vm::value return_value;
    std::uint32_t resume_address;

    script_continuation(int instance, message_id message, int sender_id, int sender,
                        flags::message_type sender_type, int source, flags::message_type source_type,
                        vm::value param0, vm::value param1, vm::value param2, vm::value param3,
                        std::uint32_t resume_address)
        : instance(instance), message(message), sender_id(sender_id), sender(sender),
          sender_type(sender_type), source(source), source_type(source_type), param0(param0), param1(param1),
          param2(param2), param3(param3), resume_address(resume_address) {}
};

} // namespace tolm::cog::scripts
