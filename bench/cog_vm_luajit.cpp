// The virtual machine against the LuaJIT interpreter, its compiler switched
// off (as `luajit -joff`), on the loops of cog_vm_loops.hpp.
#include "cog_vm_loops.hpp"

#include <luajit.h>

namespace {

using tolm::bench::loop;

void cog_vs_luajit(benchmark::State& state, loop which) {
    tolm::bench::cog_fixture cog;
    tolm::bench::lua_fixture lua(
        [](lua_State* s) { luaJIT_setmode(s, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF); });
    tolm::bench::compare_loops(state, cog, lua, which);
}

} // namespace

BENCHMARK_CAPTURE(cog_vs_luajit, integer, loop::integer);
BENCHMARK_CAPTURE(cog_vs_luajit, float, loop::floating);
BENCHMARK_CAPTURE(cog_vs_luajit, host_call, loop::host_call);
BENCHMARK_CAPTURE(cog_vs_luajit, subroutine_call, loop::subroutine_call);
