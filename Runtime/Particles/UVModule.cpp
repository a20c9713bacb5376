#include "Runtime/Particles/UVModule.h"

#include <cmath>

void UVModule::CheckConsistency()
{
    animationType = ClampNumber(animationType, int(kUVAnimationWholeSheet), int(kUVAnimationSingleRow));
    tilesX = tilesX < 2 ? 1 : tilesX;
    tilesY = tilesY < 2 ? 1 : tilesY;
    cycles = std::trunc(cycles);
    cycles = cycles >= 2.0f ? cycles : 1.0f;
    rowIndex = ClampNumber(rowIndex, 0, tilesY - 1);
    frameOverTime.scalar = ClampNumber(frameOverTime.scalar, 0.0f, 1.0f);
    frameOverTime.RebuildCaches();
}
