// The virtual machine against Lua 5.4 on four loops of the same shape: an
// integer loop, a float loop, a loop calling a host function and a loop
// calling a subroutine. Both sides run the same statements over variables
// of their own script (instance symbols in COG, locals and upvalues in Lua)
// and count with the same while loop; each benchmark runs loop_count
// iterations, so the COG/Lua ratio is the ratio of their times.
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

namespace {

constexpr int loop_count = 100000;

// The same four loops in COG and in Lua; each handler and function returns
// its result in r.
char const* const cog_source = R"(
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

char const* const lua_source = R"(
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

class cog_fixture {
public:
    cog_fixture() {
        verbs.add_verb<int, 1>("nextvalue", [](int v) { return v + 1; });
        tolm::cog::compiler const compiler(verbs);
        tolm::io::memory_file file;
        file.write(cog_source, static_cast<unsigned int>(std::char_traits<char>::length(cog_source)));
        file.set_position(0);
        tolm::diagnostics::stored_report report;
        compiler.compile("bench.cog", file, code, report);
        running = std::make_unique<tolm::cog::instance>(code);
        for (auto const& symbol : code.symbols) {
            running->heap.push_back(symbol.default_value);
        }
        running->heap[code.symbols.get_symbol_index("n")] = tolm::cog::vm::value(loop_count);
    }

    tolm::cog::vm::value run(tolm::cog::message_id message) {
        running->call(verbs, machine, message, nullptr);
        return running->heap[code.symbols.get_symbol_index("r")];
    }

private:
    tolm::cog::verbs::verb_table verbs;
    tolm::cog::script code;
    std::unique_ptr<tolm::cog::instance> running;
    tolm::cog::vm::virtual_machine machine;
};

int next_value(lua_State* state) {
    lua_pushinteger(state, luaL_checkinteger(state, 1) + 1);
    return 1;
}

class lua_fixture {
public:
    lua_fixture() : state(luaL_newstate()) {
        luaL_openlibs(state);
        lua_register(state, "next_value", next_value);
        if (luaL_dostring(state, lua_source) != LUA_OK) {
            throw std::runtime_error(lua_tostring(state, -1));
        }
        for (int& ref : functions) {
            ref = luaL_ref(state, LUA_REGISTRYINDEX);
        }
    }

    ~lua_fixture() { lua_close(state); }

    // Loops are numbered as the COG handlers: 0 integer, 1 float, 2 host
    // call, 3 subroutine.
    double run(int loop) {
        lua_rawgeti(state, LUA_REGISTRYINDEX, functions[3 - loop]);
        lua_pushinteger(state, loop_count);
        lua_call(state, 1, 1);
        double const result = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return result;
    }

private:
    lua_State* state;
    // Popped from the stack in reverse: subroutine loop first.
    int functions[4] = {};
};

void cog_loop(benchmark::State& state, tolm::cog::message_id message) {
    cog_fixture fixture;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.run(message));
    }
    state.SetItemsProcessed(state.iterations() * loop_count);
}

void lua_loop(benchmark::State& state, int loop) {
    lua_fixture fixture;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fixture.run(loop));
    }
    state.SetItemsProcessed(state.iterations() * loop_count);
}

} // namespace

BENCHMARK_CAPTURE(cog_loop, integer, tolm::cog::message_id::user0);
BENCHMARK_CAPTURE(lua_loop, integer, 0);
BENCHMARK_CAPTURE(cog_loop, float, tolm::cog::message_id::user1);
BENCHMARK_CAPTURE(lua_loop, float, 1);
BENCHMARK_CAPTURE(cog_loop, host_call, tolm::cog::message_id::user2);
BENCHMARK_CAPTURE(lua_loop, host_call, 2);
BENCHMARK_CAPTURE(cog_loop, subroutine_call, tolm::cog::message_id::user3);
BENCHMARK_CAPTURE(lua_loop, subroutine_call, 3);
