// The drawing importer's parse frame in orvel-player (headless, llvmpipe): the content packages'
// world map imported at one vertex per segment, with holes off (Arg 0) and merged (Arg 1); and one
// path of many square sub-paths (apart, as a sieve or nested, at two sizes, to show how the cost
// grows), holes off and merged. The manual time is the length of the frame in which the document
// is parsed and its shapes built, as the engine check ImportFrameProbe measures it; a counter
// gives the objects left. And the drawing loader's refusal of an entity bomb, as EntityBombProbe
// measures it: the manual time is one refusal's, a counter the managed heap's growth over its
// refusals.
#include "Scripting/VectorShapes/tests/Player/ShapePlayerRun.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace ShapePlayerRun;

const std::string& Bundle()
{
    static const std::string bundle = MakeCheckBundle(MakeRoot("import-benchmark"));
    return bundle;
}

// The parse frame of the drawing the probe's environment names, holes merged or not.
void ParseFrame(benchmark::State& state, const std::string& drawing, bool holes)
{
    if (Bundle().empty()) {
        state.SkipWithError("the checks' bundle was not baked");
        return;
    }
    double objects = 0;
    for (auto _ : state) {
        const std::string out = RunPlayer(Bundle(), "import", "ORVEL_SHAPE_CHECKS=ImportFrameProbe " + drawing +
                                                                   " ORVEL_IMPORT_MERGE_HOLES=" + (holes ? "1" : "0"),
                                          "-frames 200");
        const std::vector<std::string> frame = LinesAfter(out, "parse-frame-ms ");
        const std::vector<std::string> made = LinesAfter(out, "objects ");
        if (frame.size() != 1 || made.size() != 1) {
            state.SkipWithError(("the probe reported no parse frame:\n" + out).c_str());
            return;
        }
        state.SetIterationTime(std::stod(frame[0]) / 1000.0);
        objects = std::stod(made[0]);
    }
    state.counters["objects"] = objects;
    state.SetLabel(holes ? "holes merged" : "holes off");
}

void WorldMapParseFrame(benchmark::State& state)
{
    ParseFrame(state, "", state.range(0) != 0);
}
BENCHMARK(WorldMapParseFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

const char* const kLayouts[] = {"apart", "sieve", "nested", "ring"};

// Args: the layout (0 apart, 1 sieve, 2 nested), the number of sub-paths, holes merged (1) or not.
void SubPathsParseFrame(benchmark::State& state)
{
    const std::string layout = kLayouts[state.range(0)];
    ParseFrame(state, "ORVEL_IMPORT_SUBPATHS='" + layout + " " + std::to_string(state.range(1)) + "'", state.range(2) != 0);
    state.SetLabel(layout + (state.range(2) != 0 ? ", holes merged" : ", holes off"));
}
BENCHMARK(SubPathsParseFrame)
    ->ArgsProduct({{0, 1, 2}, {500, 2000, 8000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Arg: the points of the one sub-path of the path, round a circle.
void RingParseFrame(benchmark::State& state)
{
    ParseFrame(state, "ORVEL_IMPORT_SUBPATHS='ring " + std::to_string(state.range(0)) + "'", false);
    state.SetLabel("one sub-path");
}
BENCHMARK(RingParseFrame)->Arg(5000)->Arg(20000)->Arg(80000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void EntityBombRefusal(benchmark::State& state)
{
    if (Bundle().empty()) {
        state.SkipWithError("the checks' bundle was not baked");
        return;
    }
    double grown = 0;
    for (auto _ : state) {
        const std::string out = RunPlayer(Bundle(), "entity-bomb", "ORVEL_SHAPE_CHECKS=EntityBombProbe", "-frames 20");
        const std::vector<std::string> refusal = LinesAfter(out, "refusal-ms ");
        const std::vector<std::string> growth = LinesAfter(out, "heap-growth ");
        if (refusal.size() != 1 || growth.size() != 1) {
            state.SkipWithError(("the probe reported no refusal:\n" + out).c_str());
            return;
        }
        state.SetIterationTime(std::stod(refusal[0]) / 1000.0);
        grown = std::stod(growth[0]);
    }
    state.counters["heap_growth_bytes"] = grown;
}
BENCHMARK(EntityBombRefusal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    RemoveMadeRoots();
    return 0;
}
