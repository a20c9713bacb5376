// A triangle list that is one long strip (a ribbon, as scripts hand Mesh.GetTriangleStrip),
// turned into a strip at two sizes. The time per triangle is a counter: a build linear in the
// triangles keeps it at both sizes.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Meshes/TriangleStrips.h"

namespace {

/// The n triangles of the strip 0, 1, ..., n + 1 as a list, each in the strip's winding.
std::vector<uint32_t> Ribbon(uint32_t n)
{
    std::vector<uint32_t> list;
    list.reserve(size_t(n) * 3);
    for (uint32_t i = 0; i < n; ++i) {
        if (i % 2 == 0)
            list.insert(list.end(), {i, i + 1, i + 2});
        else
            list.insert(list.end(), {i + 1, i, i + 2});
    }
    return list;
}

void RibbonToStrip(benchmark::State& state)
{
    const uint32_t n = uint32_t(state.range(0));
    const std::vector<uint32_t> list = Ribbon(n);
    std::vector<uint32_t> strip;
    for (auto _ : state) {
        if (!TriangleListToStrip(list.data(), int(list.size()), strip)) {
            state.SkipWithError("the ribbon was refused");
            return;
        }
        benchmark::DoNotOptimize(strip.data());
    }
    if (strip.size() != size_t(n) + 2)
        state.SkipWithError("the ribbon did not become one strip");
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
    state.counters["per_triangle_s"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(RibbonToStrip)->Arg(4096)->Arg(65536)->Unit(benchmark::kMillisecond);

}  // namespace
