// Writes the seed corpus of the navigation tile-set fuzz target: the test layouts with and
// without bounds trees and height meshes, and a set with skipped records.
//     NavTileSetFuzzSeeds FOLDER
#include <cstdio>
#include <string>

#include "Runtime/Navigation/Core/tests/NavTileSetBuilder.h"

// Builds small tile sets in memory and writes each one to its own file in the folder given, which
// must be the only argument. The layouts are written once per option variant and the set with the
// raw record once, giving 3 x 7 + 1 = 22 files. The exit code is 2 for a wrong argument count, 1
// if a write failed and 0 otherwise.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: NavTileSetFuzzSeeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool written = true;
    for (int variant = 0; variant < 3; ++variant) {
        NavLayoutOptions options;
        // Variant 0 has the bounds tree alone, variant 1 neither part, variant 2 both.
        options.boundsTree = variant != 1;
        options.heightMesh = variant == 2;
        const std::string suffix = "-" + std::to_string(variant);
        // The &= does not short-circuit, so a failed write is remembered while the remaining files
        // are still attempted.
        written &= writeNavTileSetFile(folder + "/walled-grid" + suffix, navWalledGridTileSet(options));
        written &= writeNavTileSetFile(folder + "/l-corridor" + suffix, navLCorridorTileSet(options));
        written &= writeNavTileSetFile(folder + "/2x2" + suffix, nav2x2TileSet(options));
        written &= writeNavTileSetFile(folder + "/two-layers" + suffix, navTwoLayerCellTileSet(options));
        written &= writeNavTileSetFile(folder + "/apart-0.005" + suffix, navTwoTilesApartTileSet(0.005f, options));
        written &= writeNavTileSetFile(folder + "/apart-0.02" + suffix, navTwoTilesApartTileSet(0.02f, options));
        written &= writeNavTileSetFile(folder + "/off-mesh-links" + suffix, navOffMeshLinkTileSet(options));
    }
    NavTileSetBuilder skipped(navLayoutParams(4, 4));
    skipped.addRawRecord(0, std::vector<uint8_t>(12, 0xCD));
    NavTileBuilder tile(0, 0);
    tile.addGrid(2, 2, 1, 0, 0, 0);
    skipped.addTile(tile.build(), skipped.tileRefFor(1));
    written &= writeNavTileSetFile(folder + "/skipped-record", skipped.build());
    if (!written) {
        std::fprintf(stderr, "NavTileSetFuzzSeeds: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
