// Path search throughput: search nodes expanded per second on a grid of 4 x 4 tiles of 8 x 8
// unit cells with scattered holes, searched corner to corner.
#include <benchmark/benchmark.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Navigation/Core/NavMeshQuery.h"
#include "Runtime/Navigation/Core/NavPathSearch.h"
#include "Runtime/Navigation/Core/NavQueryPositions.h"
#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"

namespace {

constexpr int kTiles = 4;
constexpr int kCells = 8;

std::vector<uint8_t> holedGridTileSet()
{
    NavTileSetBuilder set(navLayoutParams(float(kCells), float(kCells)));
    for (int y = 0; y < kTiles; ++y)
        for (int x = 0; x < kTiles; ++x) {
            NavTileBuilder tile(x, y);
            tile.addGrid(kCells, kCells, 1, float(x * kCells), float(y * kCells), 0, [x, y](int column, int row) {
                // Holes follow coordinates of the whole grid, so the pattern runs on across tile
                // borders: cell (1, 5) gives 7 + 15 = 22, a multiple of 11, and is left out.
                // Column 0 and row 0 stay whole, which keeps the start cell (0, 0); the goal cell
                // (31, 31) gives 310, remainder 2, and stays too.
                int gx = x * kCells + column, gz = y * kCells + row;
                return (gx * 7 + gz * 3) % 11 != 0 || gx == 0 || gz == 0;
            });
            set.addTile(tile.build());
        }
    return set.build();
}

NavPolyRef polygonAt(const dtNavMeshQuery* query, const float* point, const dtQueryFilter& filter)
{
    // The box is small enough to stay inside one unit cell around its centre, so a neighbour
    // cannot be picked instead.
    const float extents[3] = {0.1f, 1.0f, 0.1f};
    NavPolyRef ref = 0;
    findNearestPoly(query, point, extents, &filter, &ref, nullptr);
    return ref;
}

void BM_PathSearchNodes(benchmark::State& state)
{
    // The benchmark function is entered several times, but the memory manager must be set up just
    // once and before the mesh is loaded.
    static const bool initialized = (InitializeMemoryManager(), true);
    (void)initialized;
    NavMeshPointer mesh = loadNavTileSet(holedGridTileSet());
    dtNavMeshQuery* query = createNavMeshQuery(mesh.get(), int(state.range(0)));
    dtQueryFilter filter;
    for (float& cost : filter.areaCosts)
        cost = 1.0f;
    filter.includeMask = 0xFFFFFFFFu;
    const float start[3] = {0.5f, 0, 0.5f};
    const float goal[3] = {kTiles * kCells - 0.5f, 0, kTiles * kCells - 0.5f};
    NavPolyRef startRef = polygonAt(query, start, filter), goalRef = polygonAt(query, goal, filter);
    NavPolyRef path[256];
    int64_t nodes = 0;
    for (auto _ : state) {
        beginPathSearch(query, startRef, goalRef, start, goal, &filter);
        int done = 0;
        // The budget of 1 << 20 is far above the 32 x 32 = 1024 cells, so one call is enough to
        // finish the search; done receives the nodes it expanded.
        continuePathSearch(query, 1 << 20, &done);
        nodes += done;
        int count = 0;
        endPathSearch(query, path, &count, 256);
        benchmark::DoNotOptimize(count);
    }
    state.counters["nodes"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
    // The query works on the mesh, so it goes first; the mesh pointer releases the mesh at the end
    // of the scope.
    destroyNavMeshQuery(query);
}
BENCHMARK(BM_PathSearchNodes)->Arg(512)->Arg(2048)->Arg(4096);

}  // namespace
