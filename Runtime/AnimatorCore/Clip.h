// The curves of an animator clip in their three encodings: piecewise cubic keys in one
// time-ordered stream, uniformly sampled frames, and one value per curve. Curves are numbered
// streamed first, then dense, then constant.
#pragma once

#include "Runtime/AnimatorCore/ValueArray.h"
#include "Runtime/Transfer/BlobArray.h"
#include "Runtime/Transfer/OffsetPtr.h"

#include <cstdint>

/// Frames of cubic segments: per frame its time, a key count n and n keys of (curve index, a, b,
/// c, d), all in 32-bit words.
struct StreamedClip {
    BlobArray<uint32_t> data;
    uint32_t curveCount = 0;

    static const char* GetTypeString() { return "StreamedClip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data, "data");
        transfer.Transfer(curveCount, "curveCount");
    }
};

/// m_FrameCount rows of m_CurveCount samples, row after row.
struct DenseClip {
    int32_t m_FrameCount = 0;
    uint32_t m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    BlobArray<float> m_SampleArray;

    static const char* GetTypeString() { return "DenseClip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FrameCount, "m_FrameCount");
        transfer.Transfer(m_CurveCount, "m_CurveCount");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_BeginTime, "m_BeginTime");
        transfer.Transfer(m_SampleArray, "m_SampleArray");
    }
};

struct ConstantClip {
    BlobArray<float> data;

    static const char* GetTypeString() { return "ConstantClip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(data, "data");
    }
};

/// The clip's value curves: streamed, then dense, then constant ones, with their bindings.
struct Clip {
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;

    static const char* GetTypeString() { return "Clip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_StreamedClip, "m_StreamedClip");
        transfer.Transfer(m_DenseClip, "m_DenseClip");
        transfer.Transfer(m_ConstantClip, "m_ConstantClip");
        transfer.Transfer(m_Binding, "m_Binding");
    }
};

/// The number of curves of all three encodings.
uint32_t GetClipCurveCount(const Clip& clip);

/// For the clip reader: true when every streamed frame lies inside the stream and keys only
/// streamed curves, and the dense samples are exactly its frames times its curves (at least one
/// frame when there are curves). Otherwise false with what is wrong in `fault`, for the log.
bool ValidateClip(const Clip& clip, const char** fault);
