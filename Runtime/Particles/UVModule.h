// UVModule: the texture-sheet animation of drawn particles: a sheet of tilesX x tilesY frames,
// played over each particle's life, across the whole sheet or along one row.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleSystemParticles;

/// Values of `animationType`.
enum UVAnimationType { kUVAnimationWholeSheet = 0, kUVAnimationSingleRow = 1 };

class UVModule : public ParticleSystemModule {
public:
    UVModule() : ParticleSystemModule(false) {}

    static const char* GetTypeString() { return "UVModule"; }

    void GetTiles(int& x, int& y) const
    {
        x = tilesX;
        y = tilesY;
    }

    /// Writes sheetIndex[from, to): each particle's frame position in [0, 1) over the whole sheet
    /// or along its row.
    void Update(const ParticleSystemParticles& particles, float* sheetIndex, size_t from, size_t to) const;

    /// In this order: animation type into [0, 1], tile counts below 2 to 1, cycles truncated
    /// (below 2 to 1), the row inside the sheet, the frame scalar into [0, 1].
    void CheckConsistency();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer(frameOverTime, "frameOverTime");
        transfer.Transfer(tilesX, "tilesX");
        transfer.Transfer(tilesY, "tilesY");
        transfer.Transfer(animationType, "animationType");
        transfer.Transfer(rowIndex, "rowIndex");
        transfer.Transfer(cycles, "cycles");
        transfer.Transfer(randomRow, "randomRow");
        transfer.Align();
    }

    /// Position in the animation over normalised age (1 = the end of one pass).
    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = kUVAnimationWholeSheet;
    /// The row of a single-row animation unless randomRow is set.
    int32_t rowIndex = 0;
    /// Passes through the frames over a particle's life.
    float cycles = 1.0f;
    bool randomRow = true;
};
