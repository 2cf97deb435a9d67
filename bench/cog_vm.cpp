// The virtual machine against the Lua 5.4 interpreter on the loops of
// cog_vm_loops.hpp.
#include "cog_vm_loops.hpp"

namespace {

using tolm::bench::loop;

void cog_vs_lua(benchmark::State& state, loop which) {
    tolm::bench::cog_fixture cog;
    tolm::bench::lua_fixture lua([](lua_State*) {});
    tolm::bench::compare_loops(state, cog, lua, which);
}

} // namespace

BENCHMARK_CAPTURE(cog_vs_lua, integer, loop::integer);
BENCHMARK_CAPTURE(cog_vs_lua, float, loop::floating);
BENCHMARK_CAPTURE(cog_vs_lua, host_call, loop::host_call);
BENCHMARK_CAPTURE(cog_vs_lua, subroutine_call, loop::subroutine_call);
