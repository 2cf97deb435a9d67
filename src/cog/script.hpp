#pragma once

#include "cog/symbols/symbol_table.hpp"
#include "cog/vm/code_buffer.hpp"
#include "cog/vm/jump_table.hpp"

#include <cstdint>

namespace tolm::cog {

// One compiled COG file: its header flags, its symbols, the entry address of
// each message's handler and its bytecode. String values of the code and of
// the symbols refer to texts that the symbol table keeps.
class script {
public:
    std::uint32_t flags = 0;
    ::tolm::cog::symbols::symbol_table symbols;
    vm::jump_table jump_table;
    vm::code_buffer code;

    script() = default;
    script(script const&) = delete;
    script& operator=(script const&) = delete;
};

} // namespace tolm::cog
