// The compiled clip an animator evaluates: the records of a clip's muscle constant as they lie in
// the blocks of the clip's chained allocator, linked by offset pointers, with their stored form.
// What the sample stores mean belongs to the animator; here are their layout, their defaults and
// the checks a read applies: array counts against the object's bytes, and the indices inside
// (m_IndexArray entries, the frames and curve indices of the streamed store, the dense store's
// frame and curve counts) against the arrays they index.
#pragma once

#include "Runtime/AnimatorCore/Clip.h"
#include "Runtime/AnimatorCore/Float4.h"
#include "Runtime/AnimatorCore/Human.h"
#include "Runtime/AnimatorCore/Xform.h"
#include "Runtime/Transfer/BlobArray.h"
#include "Runtime/Transfer/OffsetPtr.h"
#include "Runtime/Transfer/StaticVector.h"

#include <cstdint>

struct ValueDelta {
    float m_Start = 0.0f;
    float m_Stop = 0.0f;

    static const char* GetTypeString() { return "ValueDelta"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Stop, "m_Stop");
    }
};

/// The number of animator curve names, one m_IndexArray slot each.
enum { kAnimatorCurveNameCount = 134 };

/// Constructed with the defaults of a clip that has no compiled curves: neutral delta pose,
/// identity transforms, stop time 1, every index −1, only m_KeepOriginalPositionY set.
struct ClipMuscleConstant {
    ClipMuscleConstant();

    HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    Float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    StaticVector<int32_t, kAnimatorCurveNameCount> m_IndexArray;
    BlobArray<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_DeltaPose, "m_DeltaPose");
        transfer.Transfer(m_StartX, "m_StartX");
        transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
        transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
        transfer.Transfer(m_MotionStartX, "m_MotionStartX");
        transfer.Transfer(m_MotionStopX, "m_MotionStopX");
        transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
        transfer.Transfer(m_Clip, "m_Clip");
        transfer.Transfer(m_StartTime, "m_StartTime");
        transfer.Transfer(m_StopTime, "m_StopTime");
        transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
        transfer.Transfer(m_Level, "m_Level");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
        transfer.Transfer(m_IndexArray, "m_IndexArray");
        transfer.Transfer(m_ValueArrayDelta, "m_ValueArrayDelta");
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Transfer(m_LoopTime, "m_LoopTime");
        transfer.Transfer(m_LoopBlend, "m_LoopBlend");
        transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
        transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
        transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
        transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
        transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
        transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
        transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
        transfer.Align();
    }
};

/// Releases nothing: the records live in their allocator's blocks until it is released.
ClipMuscleConstant* CreateClipMuscleConstant(plenwick::memory::Allocator& allocator);
/// Null when every stored index lies in the array it indexes (an index entry is −1 or a curve of
/// the clip, each streamed frame lies inside the streamed data and keys only its own curves, the
/// dense samples are its frames times its curves); else what is wrong, for the log.
const char* FindClipMuscleConstantDamage(const ClipMuscleConstant& constant);
