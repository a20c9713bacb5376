// The animation clip asset: legacy curve sets addressed by transform path and property (rotation,
// position, scale, float and object-reference curves), its events, sample rate, wrap mode and
// bounds, the cached time range, and the compiled muscle clip an animator evaluates, which lives
// in the clip's own chained allocator. Every change ends in one notification: users hear
// "OnDidModifyMotion", the cached range is reset and the clip-changed callback refreshes the
// states that play the clip. Main thread only.
#pragma once

#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animation/AnimationEvent.h"
#include "Runtime/Animation/ClipCurveTransfer.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/AnimatorCore/PlenwickAllocators.h"
#include "Runtime/Core/Containers/LinkedList.h"
#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Strings/EngineString.h"

#include <cstdint>
#include <utility>
#include <vector>

class AnimationState;

/// An object reference held as its instance ID, stored as a reference of type `typeName`.
template <class TransferFunction>
void TransferInstanceID(TransferFunction& transfer, int32_t& instanceID, const char* name, const char* typeName)
{
    PPtr<Object> reference(instanceID);
    transfer.TransferWithTypeString(reference, name, typeName);
    instanceID = reference.GetInstanceID();
}

struct QuaternionCurve {
    EngineString path;
    AnimationCurveQuaternion curve;
    uint32_t hash = 0;

    static const char* GetTypeString() { return "QuaternionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStoredCurve(transfer, curve, "curve");
        TransferFlaggedString(transfer, path, "path", kMetaFileIdentity);
    }
};

struct Vector3Curve {
    EngineString path;
    AnimationCurveVector3 curve;
    uint32_t hash = 0;

    static const char* GetTypeString() { return "Vector3Curve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStoredCurve(transfer, curve, "curve");
        TransferFlaggedString(transfer, path, "path", kMetaFileIdentity);
    }
};

struct FloatCurve {
    EngineString path;
    EngineString attribute;
    int classID = 0;
    /// Instance ID of the script for script properties, else 0.
    int script = 0;
    AnimationCurve curve;
    uint32_t hash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferStoredCurve(transfer, curve, "curve");
        TransferFlaggedString(transfer, attribute, "attribute", kMetaFileIdentity);
        TransferFlaggedString(transfer, path, "path", kMetaFileIdentity);
        transfer.Transfer(classID, "classID");
        TransferInstanceID(transfer, script, "script", "PPtr<MonoScript>");
    }
};

struct PPtrKeyframe {
    float time;
    int32_t value;

    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        TransferInstanceID(transfer, value, "value", "PPtr<Object>");
    }
};

struct PPtrCurve {
    EngineString path;
    EngineString attribute;
    int classID = 0;
    int script = 0;
    /// Keys in time order.
    std::vector<PPtrKeyframe> keys;
    /// The legacy binder's key hash (0 until computed); not stored.
    uint32_t hash = 0;

    /// The reference at `time`: the value of the last key at or before it, the first key's
    /// before the first; 0 without keys.
    int32_t Evaluate(float time) const;

    static const char* GetTypeString() { return "PPtrCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(keys, "curve");
        TransferFlaggedString(transfer, attribute, "attribute", kMetaFileIdentity);
        TransferFlaggedString(transfer, path, "path", kMetaFileIdentity);
        transfer.Transfer(classID, "classID");
        TransferInstanceID(transfer, script, "script", "PPtr<MonoScript>");
    }
};

class AnimationClip;
/// Told about a changed clip and the states that play it; the clip is null when it is destroyed.
typedef void (*AnimationClipChangedCallback)(AnimationClip* clip, List<AnimationState>& states);
/// The one process-wide callback slot; null calls nothing.
void SetAnimationClipChangedCallback(AnimationClipChangedCallback callback);

class AnimationClip : public Motion {
public:
    typedef Motion Super;
    enum { kClassID = kAnimationClipClassID };
    enum AnimationType { kLegacy = 1, kGeneric = 2, kHumanoid = 3 };
    /// Clip records are carved out of blocks of this size.
    enum { kClipBlockSize = 4096 };

    explicit AnimationClip(MemoryLabel label);
    ~AnimationClip() override;

    /// The stored form: curve sets (rotations compressed when m_Compressed is set), rate, wrap
    /// mode, bounds, the muscle clip (read into the clip's allocator), its bindings and the
    /// events. Damaged compressed curves refuse the object.
    DECLARE_OBJECT_SERIALIZE()

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// An unknown animation type becomes legacy; its relocatable records are dropped.
    void CheckConsistency() override;
    bool IsAnimatorClip() const { return m_AnimationType == kGeneric || m_AnimationType == kHumanoid; }

    /// Tells users and states about a change; `clearMuscleClip` first drops the muscle clip
    /// (releasing the clip's allocator) and its bindings.
    void NotifyModified(bool clearMuscleClip);
    /// (start, stop) of every curve's keys and the events; object-reference curves hold their
    /// last key one sample; (0, 1) for an empty clip. Cached until the next change.
    std::pair<float, float> GetRange();
    /// An animator clip with a muscle clip: its stop minus start time; otherwise the stop time of
    /// the range (not stop minus start).
    float GetLength();
    /// The muscle clip when it is set and has a reserved size, else null.
    const ClipMuscleConstant* GetMuscleClip() const
    {
        return m_MuscleClip != nullptr && m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
    }
    /// The muscle clip record whatever its reserved size (null until the clip is first read or
    /// written), for tools that fill its sample stores.
    ClipMuscleConstant* GetMuscleClipRecord() { return m_MuscleClip; }
    /// Takes a muscle clip built in the clip's own allocator (GetClipAllocator) and its byte size.
    void SetMuscleClip(ClipMuscleConstant* muscleClip, uint32_t size)
    {
        m_MuscleClip = muscleClip;
        m_MuscleClipSize = size;
    }
    bool HasEvents() const { return !m_Events.empty(); }
    /// Inserts a copy of the event before the first one at its time or later (so it fires before
    /// events already at its time), then notifies without dropping the muscle clip.
    void AddEvent(const AnimationEvent& event);
    /// A clip from downloaded data (marked by whoever loads such data) names script methods
    /// that nobody vetted: its events never fire. Not stored.
    void SetFromDownloadedData(bool downloaded) { m_FromDownloadedData = downloaded; }
    bool IsFromDownloadedData() const { return m_FromDownloadedData; }
    /// Whether the clip has events that may be fired.
    bool MayFireEvents() const { return HasEvents() && !m_FromDownloadedData; }

    /// Assigns (curve set) or removes (null) the curve of one property; see the messages logged
    /// for non-legacy clips, non-component types and invalid transform properties.
    void SetCurve(const char* path, int classID, int script, const char* property, const AnimationCurve* curve);
    /// Empties every curve set, then notifies.
    void ClearCurves();
    /// Makes every rotation curve continuous; calls the clip-changed callback only.
    void EnsureQuaternionContinuity();

    float GetSampleRate() const { return m_SampleRate; }
    /// Also resets the cached range, whose object-reference stop times depend on the rate.
    void SetSampleRate(float rate);
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }
    bool IsCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    int GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int type) { m_AnimationType = type; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }

    std::vector<QuaternionCurve>& GetRotationCurves() { return m_RotationCurves; }
    std::vector<Vector3Curve>& GetPositionCurves() { return m_PositionCurves; }
    std::vector<Vector3Curve>& GetScaleCurves() { return m_ScaleCurves; }
    std::vector<FloatCurve>& GetFloatCurves() { return m_FloatCurves; }
    std::vector<PPtrCurve>& GetPPtrCurves() { return m_PPtrCurves; }
    std::vector<AnimationEvent>& GetEvents() { return m_Events; }
    AnimationClipBindingConstant& GetClipBindingConstant() { return m_ClipBindingConstant; }
    List<AnimationState>& GetStateList() { return m_StateList; }
    plenwick::memory::ChainedAllocator& GetClipAllocator() { return m_ClipAllocator; }

    /// Copies the curves of `source` between times a and b into `destination`, each starting at
    /// 0 and clamped at both ends, with a loop frame one sample after the end when asked.
    /// Object-reference curves are not copied; the caller notifies the destination.
    static void CopyCurvesInRange(const AnimationClip& source, AnimationClip& destination, float a, float b, bool addLoopFrame);

private:
    void ClearMuscleClip();
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);

    plenwick::memory::ChainedAllocator m_ClipAllocator;
    List<AnimationState> m_StateList;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int m_WrapMode = 0;
    std::vector<QuaternionCurve> m_RotationCurves;
    std::vector<Vector3Curve> m_PositionCurves;
    std::vector<Vector3Curve> m_ScaleCurves;
    std::vector<FloatCurve> m_FloatCurves;
    std::vector<PPtrCurve> m_PPtrCurves;
    std::vector<AnimationEvent> m_Events;
    int m_AnimationType = kLegacy;
    ClipMuscleConstant* m_MuscleClip = nullptr;
    uint32_t m_MuscleClipSize = 0;
    AnimationClipBindingConstant m_ClipBindingConstant;
    std::pair<float, float> m_CachedRange;
    AABB m_Bounds;
    bool m_FromDownloadedData = false;
};

void RegisterClass_AnimationClip();
