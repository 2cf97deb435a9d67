// The virtual machine's four benchmark loops, in COG and in Lua: an integer
// loop, a float loop, a loop calling a host function and a loop calling a
// subroutine. Both sides run the same statements over variables of their own
// script (instance symbols in COG, locals and upvalues in Lua) and count with
// the same while loop, loop_count iterations per run.
//
// Included by one benchmark program per Lua library (the two cannot link
// together); each program compares its Lua with COG in one run, timing the
// two sides alternately and reporting the ratio of their median run times.
#pragma once

#include "alternate.hpp"
#include "base/diagnostics/stored_report.hpp"
#include "base/io/memory_file.hpp"
#include "cog/compiler.hpp"
#include "cog/script.hpp"
#include "cog/scripts/instance.hpp"
#include "cog/verbs/verb_table.hpp"
#include "cog/vm/virtual_machine.hpp"

#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <memory>
#include <stdexcept>
#include <string>

namespace tolm::bench {

constexpr int loop_count = 100000;

// Each handler and function returns its result in r.
inline char const* const cog_source = R"(
symbols
int n local
int i local
int s local
float x local
int r local
message user0
message user1
message user2
message user3
end
code
user0:
    s = 0;
    for (i = 0; i < n; i = i + 1) s = s + i;
    r = s;
    return;
user1:
    x = 0.0;
    for (i = 0; i < n; i = i + 1) x = x * 0.5 + 1.0;
    r = x;
    return;
user2:
    s = 0;
    for (i = 0; i < n; i = i + 1) s = s + nextvalue(i);
    r = s;
    return;
user3:
    s = 0;
    for (i = 0; i < n; i = i + 1) call add_one;
    r = s;
    return;
add_one:
    s = s + 1;
    return;
end
)";

inline char const* const lua_source = R"(
local integer_loop = function(n)
    local s = 0
    local i = 0
    while i < n do s = s + i; i = i + 1 end
    return s
end
local float_loop = function(n)
    local x = 0.0
    local i = 0
    while i < n do x = x * 0.5 + 1.0; i = i + 1 end
    return x
end
local call_loop = function(n)
    local s = 0
    local i = 0
    while i < n do s = s + next_value(i); i = i + 1 end
    return s
end
local s = 0
local function add_one() s = s + 1 end
local subroutine_loop = function(n)
    s = 0
    local i = 0
    while i < n do add_one(); i = i + 1 end
    return s
end
return integer_loop, float_loop, call_loop, subroutine_loop
)";

// The loops, numbered as the COG handlers user0 to user3.
enum class loop { integer, floating, host_call, subroutine_call };

class cog_fixture {
public:
    cog_fixture() {
        verbs.add_verb<int, 1>("nextvalue", [](int v) { return v + 1; });
        cog::compiler const compiler(verbs);
        io::memory_file file;
        file.write(cog_source, static_cast<unsigned int>(std::char_traits<char>::length(cog_source)));
        file.set_position(0);
        diagnostics::stored_report report;
        compiler.compile("bench.cog", file, code, report);
        running = std::make_unique<cog::instance>(code);
        for (auto const& symbol : code.symbols) {
            running->heap.push_back(symbol.default_value);
        }
        running->heap[code.symbols.get_symbol_index("n")] = cog::vm::value(loop_count);
        result = code.symbols.get_symbol_index("r");
    }

    cog::vm::value run(loop which) {
        auto const message =
            static_cast<cog::message_id>(static_cast<int>(cog::message_id::user0) + int(which));
        running->call(verbs, machine, message, nullptr);
        return running->heap[result];
    }

private:
    cog::verbs::verb_table verbs;
    cog::script code;
    std::unique_ptr<cog::instance> running;
    cog::vm::virtual_machine machine;
    std::size_t result = 0;
};

class lua_fixture {
public:
    // Prepares the state (a JIT compiler is switched off here) before the
    // loops are loaded.
    template <typename Prepare>
    explicit lua_fixture(Prepare prepare) : state(luaL_newstate()) {
        luaL_openlibs(state);
        prepare(state);
        lua_register(state, "next_value", next_value);
        if (luaL_dostring(state, lua_source) != 0) {
            throw std::runtime_error(lua_tostring(state, -1));
        }
        // The four functions are popped in reverse: the subroutine loop first.
        for (int k = 4; k-- > 0;) {
            functions[k] = luaL_ref(state, LUA_REGISTRYINDEX);
        }
    }

    ~lua_fixture() { lua_close(state); }

    lua_fixture(lua_fixture const&) = delete;
    lua_fixture& operator=(lua_fixture const&) = delete;

    double run(loop which) {
        lua_rawgeti(state, LUA_REGISTRYINDEX, functions[int(which)]);
        lua_pushinteger(state, loop_count);
        lua_call(state, 1, 1);
        double const result = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return result;
    }

private:
    static int next_value(lua_State* state) {
        lua_pushinteger(state, luaL_checkinteger(state, 1) + 1);
        return 1;
    }

    lua_State* state;
    int functions[4] = {};
};

// Runs the loop on both sides in turn and reports each side's median run
// per loop iteration (cog_ns, lua_ns) and their ratio (cog_over_lua). The
// integer sums differ past 32 bits (COG's integers wrap), so the results are
// kept, not compared.
inline void compare_loops(benchmark::State& state, cog_fixture& cog, lua_fixture& lua, loop which) {
    auto const times = alternate(
        state, [&] { benchmark::DoNotOptimize(cog.run(which)); },
        [&] { benchmark::DoNotOptimize(lua.run(which)); });
    double const cog_ns = times.first * 1e9 / loop_count;
    double const lua_ns = times.second * 1e9 / loop_count;
    state.counters["cog_ns"] = cog_ns;
    state.counters["lua_ns"] = lua_ns;
    state.counters["cog_over_lua"] = cog_ns / lua_ns;
    state.SetItemsProcessed(state.iterations() * loop_count * 2);
}

} // namespace tolm::bench
