// Legacy sampling and blending: rebuilding the bound curves and the states' curve arrays, the
// state order, the weight distribution over layers, and the two blend paths (a fast path for at
// most 32 active states with a bit mask per bound curve, and a general path). Object-reference
// curves bind to the reference fields of materials and sprites and are not blended: the state
// that weighs most writes its reference.
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationScratch.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Curves/AnimationCurve.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {
/// A blended rotation shorter than this is written as the identity.
const float kShortestBlendedRotation = 0.00001f;
/// The notification bit of changes made in the physics step.
const int kChangeFromPhysicsStep = 0x10;

const char* const kRotationAttribute = "m_LocalRotation";
const char* const kPositionAttribute = "m_LocalPosition";
const char* const kScaleAttribute = "m_LocalScale";

bool IsBlendable(const AnimationState& state)
{
    return state.GetClip() != nullptr && state.IsEnabled() && state.GetWeight() > kMinimumBlendWeight;
}

/// The weights of `count` states for one bound curve, normalised to a sum of 1 (all 0 when they
/// sum to 0.0001 or less). `contributes(k)` says whether state k animates the curve. Weight flows
/// from the highest layer down: each layer takes what is left, up to all of it, and a layer
/// whose weights sum to more than 1 is scaled down.
template <class Contributes>
void ComputeLayerWeights(AnimationState* const* states, int count, Contributes contributes, float* weights)
{
    float remaining = 1.0f;
    float total = 0.0f;
    int k = 0;
    while (k < count)
    {
        // One layer: the run of contributing states of one layer (the states are sorted by layer).
        // A group is a layer, not a run of list neighbours: were a contributing state to join the
        // group before it whenever the state just before it in the list had its layer, a layer-1
        // state would share the layer-2 states' weight or not depending on whether a layer-1 state
        // animating other curves sorts (by name) before it, and renaming a clip would change the
        // pose of objects it never animates.
        while (k < count && !contributes(k))
            weights[k++] = 0.0f;
        if (k == count)
            break;
        const int layer = states[k]->GetLayer();
        const int first = k;
        float sum = 0.0f;
        for (; k < count && (states[k]->GetLayer() == layer || !contributes(k)); ++k)
            if (contributes(k))
                sum += states[k]->GetWeight();
        const float scale = remaining / std::max(1.0f, sum);
        remaining = std::max(0.0f, remaining - scale * sum);
        for (int i = first; i < k; ++i)
        {
            weights[i] = contributes(i) ? scale * states[i]->GetWeight() : 0.0f;
            total += weights[i];
        }
    }
    const float normalise = total > kMinimumBlendWeight ? 1.0f / total : 0.0f;
    for (int i = 0; i < count; ++i)
        weights[i] *= normalise;
}

/// Refreshes a component once per run of bound curves that wrote its fields (float, bool and
/// object-reference fields).
class FieldWriteRefresher {
public:
    ~FieldWriteRefresher() { Flush(); }
    void Wrote(const LegacyBoundCurve& bound)
    {
        if (bound.GetKind() != kBoundCurveFloatField && bound.GetKind() != kBoundCurveBoolField &&
            !bound.IsObjectReferenceKind())
            return;
        if (bound.targetObject != m_Pending)
            Flush();
        m_Pending = bound.targetObject;
    }
    void Flush()
    {
        if (m_Pending != nullptr)
            m_Pending->AwakeAfterLoad(kDefaultAwakeFromLoad);
        m_Pending = nullptr;
    }

private:
    Object* m_Pending = nullptr;
};

/// The weighted blend of the curves of one bound curve; `use(k)` says whether state k is evaluated.
/// False (nothing written) when no state was.
template <class Use>
bool BlendBoundCurve(const LegacyBoundCurve& bound, size_t curveIndex, AnimationState* const* states, int count,
                     const float* weights, Use use)
{
    const int kind = bound.GetKind();
    bool any = false;
    if (kind == kBoundCurveLocalPosition || kind == kBoundCurveLocalScale)
    {
        Vector3f sum = Vector3f::zero;
        for (int k = 0; k < count; ++k)
            if (use(k))
            {
                const auto* curve = static_cast<const AnimationCurveVector3*>(states[k]->GetCurves()[curveIndex]);
                sum += curve->Evaluate(states[k]->GetWrappedTime()) * weights[k];
                any = true;
            }
        if (!any)
            return false;
        *static_cast<Vector3f*>(bound.targetAddress) = sum;
        if (kind == kBoundCurveLocalScale)
            static_cast<Transform*>(bound.targetObject)->RecalculateTransformType();
        return true;
    }
    if (kind == kBoundCurveLocalRotation)
    {
        Quaternionf sum(0.0f, 0.0f, 0.0f, 0.0f);
        for (int k = 0; k < count; ++k)
            if (use(k))
            {
                const auto* curve = static_cast<const AnimationCurveQuaternion*>(states[k]->GetCurves()[curveIndex]);
                const Quaternionf q = curve->Evaluate(states[k]->GetWrappedTime());
                // Blend along the short way: a rotation opposite to the running sum adds negated.
                const float weight = Dot(sum, q) < 0.0f ? -weights[k] : weights[k];
                sum = Quaternionf(sum.x + q.x * weight, sum.y + q.y * weight, sum.z + q.z * weight, sum.w + q.w * weight);
                any = true;
            }
        if (!any)
            return false;
        const float length = Magnitude(sum);
        *static_cast<Quaternionf*>(bound.targetAddress) =
            length < kShortestBlendedRotation
                ? Quaternionf::identity
                : Quaternionf(sum.x / length, sum.y / length, sum.z / length, sum.w / length);
        return true;
    }
    if (kind == kBoundCurveNone)
        return false;
    if (bound.IsObjectReferenceKind())
    {
        // References do not mix: the state of the greatest weight gives its reference, the first
        // of equal weights (the highest layer).
        int chosen = -1;
        for (int k = 0; k < count; ++k)
            if (use(k) && weights[k] > 0.0f && (chosen < 0 || weights[k] > weights[chosen]))
                chosen = k;
        if (chosen < 0)
            return false;
        const auto* curve = static_cast<const PPtrCurve*>(states[chosen]->GetCurves()[curveIndex]);
        return bound.SetObjectReference(curve->Evaluate(states[chosen]->GetWrappedTime()));
    }
    float sum = 0.0f;
    for (int k = 0; k < count; ++k)
        if (use(k))
        {
            const auto* curve = static_cast<const AnimationCurve*>(states[k]->GetCurves()[curveIndex]);
            sum += curve->EvaluateClamped(states[k]->GetWrappedTime()) * weights[k];
            any = true;
        }
    return any && bound.SetFloat(sum);
}

/// The slot of the curve's key, when that slot's kind takes a curve of this value type.
template <class Curve>
int FindCurveSlot(const LegacyCurveKeySet& keys, const dynamic_array<LegacyBoundCurve>& bound, LegacyCurveKey key,
                  uint32_t& cachedHash)
{
    if (cachedHash == 0)
    {
        key.ComputeHash();
        cachedHash = key.hash;
    }
    key.hash = cachedHash;
    const int slot = keys.Find(key);
    if (slot == LegacyCurveKeySet::kNotFound)
        return slot;
    // Data may name a float curve like a transform channel; only its own value type reaches a slot.
    const int kind = bound[size_t(slot)].GetKind();
    const bool vectorSlot = kind == kBoundCurveLocalPosition || kind == kBoundCurveLocalScale;
    const bool rotationSlot = kind == kBoundCurveLocalRotation;
    const bool referenceSlot = bound[size_t(slot)].IsObjectReferenceKind();
    if (std::is_same<Curve, AnimationCurveVector3>::value ? !vectorSlot
        : std::is_same<Curve, AnimationCurveQuaternion>::value ? !rotationSlot
        : std::is_same<Curve, PPtrCurve>::value                ? !referenceSlot
                                                                 : (vectorSlot || rotationSlot || referenceSlot))
        return LegacyCurveKeySet::kNotFound;
    return slot;
}

LegacyCurveKey FloatCurveKey(const FloatCurve& curve)
{
    return LegacyCurveKey(curve.path.c_str(), curve.classID, curve.attribute.c_str(), curve.script);
}

LegacyCurveKey ReferenceCurveKey(const PPtrCurve& curve)
{
    return LegacyCurveKey(curve.path.c_str(), curve.classID, curve.attribute.c_str(), curve.script);
}

LegacyCurveKey TransformCurveKey(const EngineString& path, const char* attribute)
{
    return LegacyCurveKey(path.c_str(), Transform::kClassID, attribute, 0);
}

void InsertLegacyCurveKey(LegacyCurveKeySet& keys, LegacyCurveKey key, uint32_t& cachedHash)
{
    if (cachedHash == 0)
    {
        key.ComputeHash();
        cachedHash = key.hash;
    }
    key.hash = cachedHash;
    keys.Insert(key);
}
}

void Animation::ReleaseBoundCurves()
{
    m_BoundCurves.clear();
    m_AffectedTransforms.clear();
    m_TransformChangeMask = 0;
    m_DirtyMask |= AnimationState::kDirtyBoundCurves;
}

void Animation::RebuildBoundCurves()
{
    m_BoundCurves.clear();
    m_AffectedTransforms.clear();
    m_TransformChangeMask = 0;
    for (AnimationState* state : m_AnimationStates)
        state->ReleaseCurves();
    LegacyCurveKeySet keys;
    keys.Init();
    GameObject* gameObject = GetGameObject();
    Transform* root = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (root != nullptr)
    {
        for (AnimationState* state : m_AnimationStates)
        {
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            for (QuaternionCurve& curve : clip->GetRotationCurves())
                InsertLegacyCurveKey(keys, TransformCurveKey(curve.path, kRotationAttribute), curve.hash);
            for (Vector3Curve& curve : clip->GetPositionCurves())
                InsertLegacyCurveKey(keys, TransformCurveKey(curve.path, kPositionAttribute), curve.hash);
            for (Vector3Curve& curve : clip->GetScaleCurves())
                InsertLegacyCurveKey(keys, TransformCurveKey(curve.path, kScaleAttribute), curve.hash);
            for (FloatCurve& curve : clip->GetFloatCurves())
                InsertLegacyCurveKey(keys, FloatCurveKey(curve), curve.hash);
            for (PPtrCurve& curve : clip->GetPPtrCurves())
                InsertLegacyCurveKey(keys, ReferenceCurveKey(curve), curve.hash);
        }
        GetLegacyCurveBinder().BindCurveSet(keys, *root, m_BoundCurves, m_AffectedTransforms, m_TransformChangeMask);

        // One entry per slot and state: the state's curve for it, when that curve can animate.
        const int slots = int(m_BoundCurves.size());
        for (AnimationState* state : m_AnimationStates)
        {
            state->AllocateCurves(slots);
            AnimationClip* clip = state->GetClip();
            if (clip == nullptr)
                continue;
            const void** curves = state->GetCurves();
            auto place = [&](int slot, const void* curve, int keyCount) {
                if (slot >= 0 && keyCount >= 2)
                    curves[slot] = curve;
            };
            for (QuaternionCurve& curve : clip->GetRotationCurves())
                place(FindCurveSlot<AnimationCurveQuaternion>(keys, m_BoundCurves,
                                                              TransformCurveKey(curve.path, kRotationAttribute), curve.hash),
                      &curve.curve, curve.curve.GetKeyCount());
            for (Vector3Curve& curve : clip->GetPositionCurves())
                place(FindCurveSlot<AnimationCurveVector3>(keys, m_BoundCurves,
                                                           TransformCurveKey(curve.path, kPositionAttribute), curve.hash),
                      &curve.curve, curve.curve.GetKeyCount());
            for (Vector3Curve& curve : clip->GetScaleCurves())
                place(FindCurveSlot<AnimationCurveVector3>(keys, m_BoundCurves,
                                                           TransformCurveKey(curve.path, kScaleAttribute), curve.hash),
                      &curve.curve, curve.curve.GetKeyCount());
            for (FloatCurve& curve : clip->GetFloatCurves())
                place(FindCurveSlot<AnimationCurve>(keys, m_BoundCurves, FloatCurveKey(curve), curve.hash), &curve.curve,
                      curve.curve.GetKeyCount());
            // A reference holds from its key on: one key is a reference set for the whole clip.
            for (PPtrCurve& curve : clip->GetPPtrCurves())
            {
                const int slot = FindCurveSlot<PPtrCurve>(keys, m_BoundCurves, ReferenceCurveKey(curve), curve.hash);
                if (slot >= 0 && !curve.keys.empty())
                    curves[slot] = &curve;
            }
        }
    }
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~AnimationState::kDirtyBoundCurves;
}

void Animation::SortStates()
{
    std::sort(m_AnimationStates.begin(), m_AnimationStates.end(), [](const AnimationState* a, const AnimationState* b) {
        if (a->GetLayer() != b->GetLayer())
            return a->GetLayer() > b->GetLayer();
        const EngineString& x = a->GetName();
        const EngineString& y = b->GetName();
        const int order = std::memcmp(x.c_str(), y.c_str(), std::min(x.size(), y.size()));
        return order != 0 ? order > 0 : x.size() > y.size();
    });
    m_ActiveStateCount = 0;
    m_DirtyMask &= ~AnimationState::kDirtyStateOrder;
}

bool Animation::SelectActiveStates()
{
    int count = 0;
    bool changed = false;
    size_t next = 0;
    for (; next < m_AnimationStates.size() && count < kMaxActiveStates; ++next)
    {
        AnimationState* state = m_AnimationStates[next];
        // A state whose borrowed curves went away waits for the rebuild that the loss asked for.
        if (!IsBlendable(*state) || state->GetCurves() == nullptr)
            continue;
        changed |= m_ActiveStates[count] != state;
        m_ActiveStates[count++] = state;
    }
    // The walk ends at the 32nd active state: with states left that it did not look at, the
    // general path blends, whether or not any of them would be active.
    if (count == kMaxActiveStates && next < m_AnimationStates.size())
        return false;
    if (!changed && count == m_ActiveStateCount)
        return true;
    m_ActiveStateCount = count;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        int32_t mask = 0;
        for (int k = 0; k < count; ++k)
            if (m_ActiveStates[k]->GetCurves()[j] != nullptr)
                mask |= int32_t(1u << k);
        m_BoundCurves[j].stateMask = mask;
    }
    return true;
}

void Animation::BlendFast()
{
    float weights[kMaxActiveStates];
    bool haveWeights = false;
    int32_t weightsMask = 0;
    FieldWriteRefresher refresher;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        const LegacyBoundCurve& bound = m_BoundCurves[j];
        const int32_t mask = bound.stateMask;
        if (mask == 0)
            continue;
        if (!haveWeights || mask != weightsMask)
        {
            ComputeLayerWeights(m_ActiveStates, m_ActiveStateCount, [mask](int k) { return (mask >> k) & 1; }, weights);
            haveWeights = true;
            weightsMask = mask;
        }
        if (BlendBoundCurve(bound, j, m_ActiveStates, m_ActiveStateCount, weights,
                            [mask](int k) { return ((mask >> k) & 1) != 0; }))
            refresher.Wrote(bound);
    }
}

void Animation::BlendGeneral()
{
    AnimationState* const* states = m_AnimationStates.data();
    const int count = int(m_AnimationStates.size());
    AnimationScratch<float> weights{size_t(count)};
    FieldWriteRefresher refresher;
    for (size_t j = 0; j < m_BoundCurves.size(); ++j)
    {
        const LegacyBoundCurve& bound = m_BoundCurves[j];
        auto hasCurve = [&](int k) { return states[k]->GetCurves() != nullptr && states[k]->GetCurves()[j] != nullptr; };
        ComputeLayerWeights(states, count, [&](int k) { return IsBlendable(*states[k]) && hasCurve(k); }, weights.data());
        if (BlendBoundCurve(bound, j, states, count, weights.data(),
                            [&](int k) { return weights[size_t(k)] > kMinimumBlendWeight && hasCurve(k); }))
            refresher.Wrote(bound);
    }
}

void Animation::SampleAndBlend()
{
    // A clip change marks its states; their curve entries may point at moved records until the rebuild.
    for (AnimationState* state : m_AnimationStates)
    {
        m_DirtyMask |= state->GetDirtyMask();
        state->SetDirtyMask(0);
    }
    for (const LegacyBoundCurve& bound : m_BoundCurves)
        if (!bound.IsTargetAlive())
        {
            ReleaseBoundCurves();
            break;
        }
    if (m_DirtyMask & AnimationState::kDirtyBoundCurves)
        RebuildBoundCurves();
    if (m_DirtyMask & AnimationState::kDirtyStateOrder)
        SortStates();
    if (m_BoundCurves.empty())
        return;
    if (!SelectActiveStates())
        BlendGeneral();
    else if (m_ActiveStateCount > 0)
        BlendFast();
    const int flags = m_TransformChangeMask | (m_AnimatePhysics ? kChangeFromPhysicsStep : 0);
    for (Transform* transform : m_AffectedTransforms)
        transform->SendTransformChanged(flags);
}
