// A rotation curve in its compressed stored form: key times as hundredths of a second between
// keys, each key's rotation in 32 bits and its slopes in 6 bits each (in-slopes only when every
// key's slopes match, else in-slopes then out-slopes), with the curve's wrap modes and path.
// The clip compresses its rotation curves when it writes them compressed and decompresses them
// when it reads them; in memory it holds only plain curves.
#pragma once

#include "Runtime/Animation/ClipCurveTransfer.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Meshes/PackedBitVector.h"

struct QuaternionCurve;

struct CompressedAnimationCurve {
    EngineString m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int32_t m_PreInfinity = kCurveWrapClamp;
    int32_t m_PostInfinity = kCurveWrapClamp;

    static const char* GetTypeString() { return "CompressedAnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferFlaggedString(transfer, m_Path, "m_Path", kMetaFileIdentity);
        transfer.Transfer(m_Times, "m_Times");
        transfer.Transfer(m_Values, "m_Values");
        transfer.Transfer(m_Slopes, "m_Slopes");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }
};

/// The bits per compressed slope.
enum { kCompressedSlopeBits = 6 };

/// Packs the curve: times shifted so that none is negative (a curve that starts before 0 then
/// starts at 0), truncated to hundredths of a second.
void CompressQuaternionCurve(const QuaternionCurve& curve, CompressedAnimationCurve& compressed);
/// Unpacks into `curve` (keys, wrap modes and path; the binding hash is left alone). False, with
/// the curve left without keys, when the packed streams are damaged or disagree on the key count.
bool DecompressQuaternionCurve(const CompressedAnimationCurve& compressed, QuaternionCurve& curve);
