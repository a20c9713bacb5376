// The stored form of a clip (type-tree version 4): the named object, the curve sets, rate, wrap
// mode and bounds, the muscle clip read into the clip's own allocator, its bindings and the
// events, for all four transfer kinds.
#include "Runtime/Animation/AnimationClip.h"

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/TransferFunctions.h"

#include <vector>

namespace {
/// Carried by the compression and curve-quality flags; only stored.
const uint32_t kClipSettingMetaFlags = 0x10;
/// Keys before this time make a compressed clip warn.
const float kNegativeKeyTime = -0.00001f;
}

template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    if constexpr (TransferFunction::kIsReading)
    {
        m_RotationCurves.clear();
        m_PositionCurves.clear();
        m_ScaleCurves.clear();
        m_FloatCurves.clear();
        m_PPtrCurves.clear();
        m_Events.clear();
    }
    transfer.Transfer(m_AnimationType, "m_AnimationType");
    transfer.Transfer(m_Compressed, "m_Compressed", kClipSettingMetaFlags);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kClipSettingMetaFlags);
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", kMetaFileIdentity);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kMetaFileIdentity);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", kMetaFileIdentity);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kMetaFileIdentity);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    TransferMuscleClip(transfer);
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    transfer.Transfer(m_Events, "m_Events", kMetaFileIdentity);
}

template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    // Both forms are stored; the one not in use is an empty array.
    std::vector<QuaternionCurve> plain;
    std::vector<CompressedAnimationCurve> compressed;
    if constexpr (TransferFunction::kIsTypeTreeTransfer || TransferFunction::kIsRemapPPtrTransfer)
    {
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", kMetaFileIdentity);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaFileIdentity);
    }
    else if constexpr (TransferFunction::kIsWriting)
    {
        if (!m_Compressed)
        {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", kMetaFileIdentity);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaFileIdentity);
            return;
        }
        compressed.resize(m_RotationCurves.size());
        bool warned = false;
        for (size_t i = 0; i < m_RotationCurves.size(); ++i)
        {
            const AnimationCurveQuaternion& curve = m_RotationCurves[i].curve;
            if (!warned && curve.GetKeyCount() > 0 && curve.GetKey(0).time < kNegativeKeyTime)
            {
                warned = true;
                ReportLogMessage(FormatString("Animation Clip %s contains negative time keys. This may cause your "
                                              "animation to look wrong, as negative time keys are not supported in "
                                              "compressed animation clips!",
                                              GetName())
                                     .c_str(),
                                 0, "", __LINE__, kLogModeLog, this);
            }
            CompressQuaternionCurve(m_RotationCurves[i], compressed[i]);
        }
        transfer.Transfer(plain, "m_RotationCurves", kMetaFileIdentity);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaFileIdentity);
    }
    else
    {
        if (!m_Compressed)
        {
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", kMetaFileIdentity);
            transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaFileIdentity);
            return;
        }
        transfer.Transfer(plain, "m_RotationCurves", kMetaFileIdentity);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kMetaFileIdentity);
        m_RotationCurves.resize(compressed.size());
        for (size_t i = 0; i < compressed.size(); ++i)
        {
            if (DecompressQuaternionCurve(compressed[i], m_RotationCurves[i]))
                continue;
            m_RotationCurves.clear();
            transfer.RefuseData(FormatString("The compressed rotation curve %d of the animation clip '%s' is damaged.",
                                             int(i), GetName())
                                    .c_str());
            return;
        }
    }
}

template <class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    if constexpr (TransferFunction::kIsRemapPPtrTransfer)
    {
        // The muscle clip holds no object references.
        return;
    }
    else if constexpr (TransferFunction::kIsTypeTreeTransfer)
    {
        ClipMuscleConstant layout;
        transfer.Transfer(layout, "m_MuscleClip");
    }
    else
    {
        if constexpr (TransferFunction::kIsReading)
        {
            // Each read builds the muscle clip anew, so that reading again does not pile up blocks.
            m_MuscleClip = nullptr;
            m_ClipAllocator.Release();
            // The stored size only says how much to reserve; a damaged one cannot make the
            // reservation larger than what the object's remaining data could need.
            const size_t bound = transfer.GetCachedReader().GetBytesLeft() * 2 + sizeof(ClipMuscleConstant) +
                                 sizeof(Clip) + sizeof(ValueArrayConstant);
            m_ClipAllocator.Reserve(uint32_t(m_MuscleClipSize < bound ? m_MuscleClipSize : bound));
        }
        else if (m_MuscleClip == nullptr)
        {
            m_ClipAllocator.Reserve(m_MuscleClipSize);
        }
        if (m_MuscleClip == nullptr)
            m_MuscleClip = CreateClipMuscleConstant(m_ClipAllocator);
        plenwick::memory::Allocator* previous = transfer.GetAllocator();
        transfer.SetAllocator(&m_ClipAllocator);
        transfer.Transfer(*m_MuscleClip, "m_MuscleClip");
        transfer.SetAllocator(previous);
        if constexpr (TransferFunction::kIsReading)
        {
            if (const char* damage = FindClipMuscleConstantDamage(*m_MuscleClip))
            {
                // Nothing may sample a clip whose indices leave their arrays.
                ClearMuscleClip();
                transfer.RefuseData(
                    FormatString("The muscle clip of the animation clip '%s' is damaged: %s.", GetName(), damage).c_str());
            }
        }
    }
}

IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)
