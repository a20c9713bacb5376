/*
 * Holds a clip's curves and events and keeps the data that depends on them current. SetCurve,
 * AddEvent and ClearCurves change the lists and end in NotifyModified, which can drop the muscle
 * clip, tells the motion's users, marks the cached range as unknown and calls a process-wide
 * callback. GetRange computes the range again when it is next asked for, and GetLength takes
 * either that range or the muscle clip's times. Rotation, position and scale are stored as whole
 * vector curves per path, so one component can be assigned but not removed alone.
 */
#include "Runtime/Animation/AnimationClip.h"

#include "Runtime/Animation/CurveEditing.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Serialization/NameAliases.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// An inverted interval, so the first Widen replaces both ends: widening it with (0.5, 2) gives
// (0.5, 2). In m_CachedRange it means that the range has yet to be computed.
const std::pair<float, float> kRangeUnknown(INFINITY, -INFINITY);

AnimationClipChangedCallback s_ClipChangedCallback = nullptr;

enum TransformCurveKind { kNotTransformCurve, kRotationCurve, kPositionCurve, kScaleCurve };

struct TransformProperty {
    const char* serializedName;
    const char* scriptName;
    const char* removalPrefix;
    const char* removalSuffix;
};

// Indexed by TransformCurveKind, so rows and enumerators must keep the same order. The null row
// stands for kNotTransformCurve. The last two strings of a row enclose the property name in the
// error for removing a single component.
const TransformProperty kTransformProperties[] = {
    {nullptr, nullptr, nullptr, nullptr},
    {"m_LocalRotation", "localRotation", "Can't remove individual animation rotation curve ",
     " you must remove the entire animation curve with m_LocalRotation."},
    {"m_LocalPosition", "localPosition", "Can't remove individual position animation curve ",
     " you must remove the entire animation curve with m_LocalPosition."},
    {"m_LocalScale", "localScale", "Can't remove individual scale animation curve ",
     " you must remove the entire animation curve with m_LocalScale."},
};

TransformCurveKind TransformCurveOf(const char* property)
{
    // Starts after the null row. Only the beginning of the name is compared, so
    // "m_LocalPosition.x" and "localPosition.x" are both position curves; the ending is judged
    // later by ComponentOf.
    for (int kind = kRotationCurve; kind <= kScaleCurve; ++kind)
        if (StartsWith(property, kTransformProperties[kind].serializedName) || StartsWith(property, kTransformProperties[kind].scriptName))
            return TransformCurveKind(kind);
    return kNotTransformCurve;
}

/// x 0, y 1, z 2, and w 3 where the curve has it; −1 otherwise.
int ComponentOf(const char* property, int components)
{
    // Only the last letter counts: "localRotation.w" gives 3 with four components, while
    // "localScale.w" gives -1 with three. The empty string must leave early, before `length - 1`
    // is used as an index.
    const size_t length = std::strlen(property);
    if (length == 0)
        return -1;
    const char* letters = "xyzw";
    for (int i = 0; i < components; ++i)
        if (property[length - 1] == letters[i])
            return i;
    return -1;
}

void Widen(std::pair<float, float>& range, const std::pair<float, float>& keys)
{
    range.first = std::min(range.first, keys.first);
    range.second = std::max(range.second, keys.second);
}

/// Assigns one component of the record at `path` (created when missing); false when the last
/// letter names no component (the record stays).
template <class Record>
bool SetTransformComponent(std::vector<Record>& records, const char* path, const char* property, int components,
                           const AnimationCurve& curve)
{
    auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.path == path; });
    if (found == records.end())
    {
        records.emplace_back();
        records.back().path = path;
        // Adding a record may move the vector's storage, so the iterator is taken anew.
        found = records.end() - 1;
    }
    const int component = ComponentOf(property, components);
    if (component < 0)
        return false;
    SetCurveComponent(curve, component, found->curve);
    return true;
}

template <class Record>
bool EraseByPath(std::vector<Record>& records, const char* path)
{
    auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.path == path; });
    // False tells SetCurve that nothing changed, so it can skip the notification.
    if (found == records.end())
        return false;
    records.erase(found);
    return true;
}

template <class Record>
void CopyRange(const std::vector<Record>& source, std::vector<Record>& destination, float start, float end,
               float loopTime, bool addLoopFrame)
{
    // Appends without looking for records of the same path already in the destination. The two
    // vectors must be different, since push_back could move the records this loop is reading.
    for (const Record& record : source)
    {
        Record copy;
        if (!ExtractCurveRange(record.curve, copy.curve, start, end))
            continue;
        copy.path = record.path;
        copy.hash = record.hash;
        copy.curve.SetStoredPreInfinity(kCurveWrapClamp);
        copy.curve.SetStoredPostInfinity(kCurveWrapClamp);
        if (addLoopFrame)
            AddLoopFrame(copy.curve, loopTime);
        destination.push_back(copy);
    }
}
}

void SetAnimationClipChangedCallback(AnimationClipChangedCallback callback)
{
    s_ClipChangedCallback = callback;
}

// The initial range (0, 0) is not the unknown mark, so GetRange returns it as it is until
// AwakeAfterLoad, an edit or SetSampleRate resets it.
AnimationClip::AnimationClip(MemoryLabel label)
    : Motion(label), m_ClipAllocator(kClipBlockSize), m_CachedRange(0.0f, 0.0f)
{
}

AnimationClip::~AnimationClip()
{
    // The null clip tells the callback that the clip is going away. The state list is still filled
    // at this point and while the users are notified, so clearing it has to stay last.
    if (s_ClipChangedCallback)
        s_ClipChangedCallback(nullptr, m_StateList);
    ClearMuscleClip();
    NotifyUsers(kOnDidModifyMotion);
    m_StateList.Clear();
}

void AnimationClip::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // False keeps the muscle clip that came with the loaded data.
    NotifyModified(false);
}

void AnimationClip::CheckConsistency()
{
    Super::CheckConsistency();
    // An unknown type value falls back to legacy and loses its muscle clip, so GetLength then
    // works from the curves.
    if (m_AnimationType != kLegacy && m_AnimationType != kGeneric && m_AnimationType != kHumanoid)
    {
        ClearMuscleClip();
        m_AnimationType = kLegacy;
    }
}

void AnimationClip::ClearMuscleClip()
{
    // Every record of the muscle clip lives in the clip's blocks.
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_ClipAllocator.Release();
    m_ClipBindingConstant.Clear();
}

void AnimationClip::NotifyModified(bool clearMuscleClip)
{
    // Curve edits pass true; loading and adding an event pass false. The muscle clip goes first,
    // so users who respond to the message no longer find the old one.
    if (clearMuscleClip)
        ClearMuscleClip();
    NotifyUsers(kOnDidModifyMotion);
    m_CachedRange = kRangeUnknown;
    if (s_ClipChangedCallback)
        s_ClipChangedCallback(this, m_StateList);
}

int32_t PPtrCurve::Evaluate(float time) const
{
    if (keys.empty())
        return 0;
    // References hold until the next key, without blending. With keys at 0, 1 and 2, times 1 and
    // 1.5 both give the key at 1, a time before 0 gives the first and one after 2 the last. The
    // keys must be sorted by time.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const PPtrKeyframe& key) { return t < key.time; });
    return after == keys.begin() ? keys.front().value : (after - 1)->value;
}

std::pair<float, float> AnimationClip::GetRange()
{
    if (m_CachedRange != kRangeUnknown)
        return m_CachedRange;
    std::pair<float, float> range = kRangeUnknown;
    for (const QuaternionCurve& record : m_RotationCurves)
        Widen(range, record.curve.GetRange());
    for (const Vector3Curve& record : m_PositionCurves)
        Widen(range, record.curve.GetRange());
    for (const Vector3Curve& record : m_ScaleCurves)
        Widen(range, record.curve.GetRange());
    for (const FloatCurve& record : m_FloatCurves)
        Widen(range, record.curve.GetRange());
    // With keys at 0 and 2 and 60 samples a second, the range ends at about 2.017. Empty records
    // are skipped because front and back need at least one key.
    for (const PPtrCurve& record : m_PPtrCurves)
    {
        if (record.keys.empty())
            continue;
        // The last reference holds for one sample.
        Widen(range, std::make_pair(record.keys.front().time, record.keys.back().time + 1.0f / m_SampleRate));
    }
    // Events are kept in time order, so the first and the last give their extent.
    if (!m_Events.empty())
        Widen(range, std::make_pair(m_Events.front().time, m_Events.back().time));
    // A clip with neither keys nor events gets one second. This also keeps the unknown mark out of
    // the cache, so the work is not repeated.
    if (range == kRangeUnknown)
        range = std::make_pair(0.0f, 1.0f);
    m_CachedRange = range;
    return range;
}

float AnimationClip::GetLength()
{
    // A muscle clip from 1 to 3 has length 2, but curves from 1 to 3 give length 3, because there
    // the end of the range is returned and not its extent.
    if (m_AnimationType != kLegacy && m_MuscleClip != nullptr)
        return m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime;
    return GetRange().second;
}

void AnimationClip::SetSampleRate(float rate)
{
    m_SampleRate = rate;
    // The range includes one sample after the last object reference, so it depends on the rate.
    m_CachedRange = kRangeUnknown;
}

// Assigns the curve, or removes the existing one when `curve` is null. Calls that are refused or
// find nothing to remove return early, without notifying.
void AnimationClip::SetCurve(const char* path, int classID, int script, const char* property, const AnimationCurve* curve)
{
    if (m_AnimationType != kLegacy)
    {
        ErrorString("Can't use AnimationClip::SetCurve at Runtime on non Legacy AnimationClips");
        return;
    }
    if (classID == -1)
    {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }

    // A Transform property that matches none of the known names is treated as an ordinary float
    // curve.
    const TransformCurveKind kind = classID == kTransformClassID ? TransformCurveOf(property) : kNotTransformCurve;
    if (kind != kNotTransformCurve)
    {
        const TransformProperty& names = kTransformProperties[kind];
        if (curve != nullptr)
        {
            bool valid;
            if (kind == kRotationCurve)
                valid = SetTransformComponent(m_RotationCurves, path, property, 4, *curve);
            else
                valid = SetTransformComponent(kind == kPositionCurve ? m_PositionCurves : m_ScaleCurves, path, property, 3, *curve);
            // A bad ending is reported but still reaches NotifyModified; by then
            // SetTransformComponent may have added a record for the path.
            if (!valid)
                ErrorString((EngineString("Can't assign curve because ") + property + " is not a valid Transform property.").c_str());
        }
        else
        {
            // Removal takes the whole property name only: "m_LocalPosition" is accepted,
            // "m_LocalPosition.x" is refused, as the components share one curve.
            if (std::strcmp(property, names.serializedName) != 0 && std::strcmp(property, names.scriptName) != 0)
            {
                ErrorString((EngineString(names.removalPrefix) + property + names.removalSuffix).c_str());
                return;
            }
            bool erased;
            if (kind == kRotationCurve)
                erased = EraseByPath(m_RotationCurves, path);
            else
                erased = EraseByPath(kind == kPositionCurve ? m_PositionCurves : m_ScaleCurves, path);
            if (!erased)
                return;
        }
        NotifyModified(true);
        return;
    }

    auto found = std::find_if(m_FloatCurves.begin(), m_FloatCurves.end(), [&](const FloatCurve& r) {
        // All four fields form the key, so the same property of two scripts on one path keeps two
        // separate curves.
        return r.classID == classID && r.path == path && r.attribute == property && r.script == script;
    });
    if (curve != nullptr)
    {
        if (found != m_FloatCurves.end())
        {
            found->curve = *curve;
        }
        else
        {
            m_FloatCurves.emplace_back();
            FloatCurve& record = m_FloatCurves.back();
            record.path = path;
            record.attribute = property;
            record.classID = classID;
            record.script = script;
            record.curve = *curve;
        }
    }
    else
    {
        if (found == m_FloatCurves.end())
            return;
        m_FloatCurves.erase(found);
    }
    NotifyModified(true);
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
    // Inserting before the first event that is not earlier keeps the list sorted, which GetRange
    // relies on. An event with an equal time goes in front of the existing ones: adding 2 to 1, 2,
    // 3 puts it at index 1.
    auto position = std::find_if(m_Events.begin(), m_Events.end(),
                                 [&](const AnimationEvent& existing) { return existing.time >= event.time; });
    // The stored copy must not carry over the firing state of the event passed in.
    m_Events.insert(position, event)->m_FiringState = nullptr;
    NotifyModified(false);
}

void AnimationClip::ClearCurves()
{
    // Events stay, so the range afterwards comes from them alone, or is (0, 1) when there are
    // none.
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    NotifyModified(true);
}

void AnimationClip::EnsureQuaternionContinuity()
{
    for (QuaternionCurve& record : m_RotationCurves)
        EnsureQuaternionCurveContinuity(record.curve);
    // Calls the callback directly instead of NotifyModified, so the muscle clip and the cached
    // range are kept and the motion's users get no message.
    if (s_ClipChangedCallback)
        s_ClipChangedCallback(this, m_StateList);
}

void AnimationClip::CopyCurvesInRange(const AnimationClip& source, AnimationClip& destination, float a, float b, bool addLoopFrame)
{
    const float start = std::min(a, b);
    const float end = std::max(a, b);
    // A length counted from the start of the range, plus one sample: copying 1 to 3 at 30 samples
    // a second puts the loop frame at about 2.033.
    const float loopTime = (end - start) + 1.0f / source.m_SampleRate;
    // Remembers where the new records begin, so that closing the loop leaves the destination's
    // earlier rotation curves alone.
    const size_t firstRotation = destination.m_RotationCurves.size();
    CopyRange(source.m_RotationCurves, destination.m_RotationCurves, start, end, loopTime, addLoopFrame);
    if (addLoopFrame)
        for (size_t i = firstRotation; i < destination.m_RotationCurves.size(); ++i)
            CloseQuaternionLoop(destination.m_RotationCurves[i].curve);
    CopyRange(source.m_PositionCurves, destination.m_PositionCurves, start, end, loopTime, addLoopFrame);
    CopyRange(source.m_ScaleCurves, destination.m_ScaleCurves, start, end, loopTime, addLoopFrame);
    // Repeats the steps of CopyRange because a float record also carries its attribute, class and
    // script. Object reference curves and events are not copied.
    for (const FloatCurve& record : source.m_FloatCurves)
    {
        FloatCurve copy;
        if (!ExtractCurveRange(record.curve, copy.curve, start, end))
            continue;
        copy.path = record.path;
        copy.attribute = record.attribute;
        copy.classID = record.classID;
        copy.script = record.script;
        copy.hash = record.hash;
        copy.curve.SetStoredPreInfinity(kCurveWrapClamp);
        copy.curve.SetStoredPostInfinity(kCurveWrapClamp);
        if (addLoopFrame)
            AddLoopFrame(copy.curve, loopTime);
        destination.m_FloatCurves.push_back(copy);
    }
}

void RegisterClass_AnimationClip()
{
    // The base class is registered first if it is not there yet, so this works whether or not
    // Motion was registered before.
    if (!Object::IsClassIDRegistered(Motion::kClassID))
        RegisterClass_Motion();
    Object::RegisterClass(AnimationClip::kClassID, Motion::kClassID, "AnimationClip", sizeof(AnimationClip),
                          CreateObjectOfClass<AnimationClip>, false);
    RegisterFieldNameAlias("AnimationClip", "m_UseCompression", "m_Compressed");
    RegisterFieldNameAlias("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}
