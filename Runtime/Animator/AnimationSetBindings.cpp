/*
 * Merges the curve bindings of a controller's clips into one value layout and records, per clip,
 * which curve feeds which slot. The build runs in dependent passes: resolve the clips, collect the
 * distinct bindings, put varying ones before constant ones, number the slots, fill the maps, then
 * create the value constant and the layer masks and copy the keys. A binding does not store its
 * curve index; the index follows from the widths of the bindings before it in the clip's list. The
 * two passes over those lists must therefore advance by the same widths.
 */
#include "Runtime/Animator/AnimationSetBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/AnimatorCore/Clip.h"
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ClassIDs.h"

#include <cstring>
#include <map>
#include <new>
#include <vector>

using plenwick::memory::Allocator;

namespace {
/// Curves of Animator (class 95) with this custom type take curve indices but no value slot.
const uint8_t kMuscleCurveCustomType = 8;
/// Value maps hold curve indices as int16.
const uint32_t kMaxMappedCurves = 0x7FFF;

// A binding of the transform class with an attribute outside the three kinds fails this test, so
// it counts as one curve and gets an object-reference or float slot.
bool IsTransformBinding(const GenericBinding& binding)
{
    return binding.classID == kTransformClassID && binding.attribute >= kBindPosition &&
           binding.attribute <= kBindScale;
}

// The widths define the curve numbering: a list of position, rotation and one float takes curves 0
// to 2, 3 to 6 and 7.
uint32_t CurvesOf(const GenericBinding& binding)
{
    if (!IsTransformBinding(binding))
        return 1;
    return binding.attribute == kBindRotation ? 4 : 3;
}

// Bindings of which neither orders before the other are one key, so they share one entry and one
// slot across clips.
struct BindingLess {
    bool operator()(const GenericBinding& a, const GenericBinding& b) const { return GenericBindingLess(a, b); }
};

// An entry leaves kNewEntry at its first binding and may go from constant to varying, but not
// back.
enum EntryState { kNewEntry, kConstantEntry, kVaryingEntry };

// The values matter only while the state is constant. Type and index stay unset until the slots
// are numbered, and count stays 1 for anything but a transform.
struct Entry {
    EntryState state = kNewEntry;
    float values[4] = {0, 0, 0, 0};
    uint32_t type = kUnsetValueType;
    int32_t index = -1;
    uint32_t count = 1;
};

// Map nodes do not move, so pointers to the elements stay valid while the slots are numbered.
// Iteration follows GenericBindingLess, which makes the slot order within each group independent
// of the clip order.
typedef std::map<GenericBinding, Entry, BindingLess> EntryMap;

/// The clip's curve record when every binding and every curve-table entry names a curve it has.
const Clip* CheckedCurves(AnimationClip& clip, const ClipMuscleConstant& muscle)
{
    const Clip* curves = muscle.m_Clip.Get();
    if (curves == nullptr)
        return nullptr;
    const uint32_t available = GetClipCurveCount(*curves);
    // Summed in 64 bits so that a long list cannot wrap around and pass the comparison.
    uint64_t needed = 0;
    for (const GenericBinding& binding : clip.GetClipBindingConstant().genericBindings)
        needed += CurvesOf(binding);
    // The upper limit keeps every curve index representable in the int16 maps. With 10 curves, a
    // position, a rotation and four floats need 3 + 4 + 4 = 11, so the clip is rejected.
    bool fits = needed <= available && available <= kMaxMappedCurves;
    // Only the upper bound is tested: a negative entry passes here and is ignored when the highest
    // index is sought later.
    for (int32_t index : muscle.m_IndexArray)
        fits = fits && index < int32_t(available);
    if (fits)
        return curves;
    ErrorStringObject(FormatString("The AnimationClip '%s' names curves it does not have (%u curves); the controller "
                                   "does not play it.",
                                   clip.GetName(), available)
                          .c_str(),
                      &clip);
    return nullptr;
}

// Null means either an empty vector or a failed allocation; the caller tells them apart by the
// count it stored beforehand.
template <class T>
T* CopyToAllocator(Allocator& allocator, const std::vector<T>& values)
{
    if (values.empty())
        return nullptr;
    void* memory = allocator.Allocate(uint32_t(sizeof(T) * values.size()), alignof(T));
    if (memory == nullptr)
        return nullptr;
    T* copy = static_cast<T*>(memory);
    for (size_t i = 0; i < values.size(); ++i)
        new (copy + i) T(values[i]);
    return copy;
}

// An empty map is null without being a failure. The flag is only ever set, not cleared, so several
// calls can be made before one check. Slots the clip does not animate keep the -1 written here.
int16_t* AllocateMap(Allocator& allocator, uint32_t count, bool& failed)
{
    if (count == 0)
        return nullptr;
    int16_t* map = static_cast<int16_t*>(allocator.Allocate(uint32_t(sizeof(int16_t)) * count, alignof(int16_t)));
    if (map == nullptr)
    {
        failed = true;
        return nullptr;
    }
    for (uint32_t i = 0; i < count; ++i)
        map[i] = -1;
    return map;
}

// Picks the flag array that a value's m_Index addresses; null for any other part makes the caller
// skip the value.
uint8_t* MaskFlags(ValueMask& mask, ValuePart part)
{
    switch (part)
    {
    case kIntPart: return mask.m_IntValues.Get();
    case kFloatPart: return mask.m_FloatValues.Get();
    case kPositionPart: return mask.m_PositionValues.Get();
    case kQuaternionPart: return mask.m_QuaternionValues.Get();
    case kScalePart: return mask.m_ScaleValues.Get();
    default: return nullptr;
    }
}

// A missing layer, or a missing or empty skeleton mask, lets everything through, and floats pass
// under any mask. For a transform slot m_ID is the path hash, so its path must be listed with a
// weight above 0; an unlisted path is blocked just like one of weight 0.
bool LayerPasses(const LayerConstant* layer, const ValueConstant& value)
{
    const SkeletonMask* mask = layer != nullptr ? layer->m_SkeletonMask.Get() : nullptr;
    if (mask == nullptr || mask->m_Data.count == 0 || value.m_Type == kFloatValueType)
        return true;
    for (const SkeletonMaskElement& element : mask->m_Data)
        if (element.m_PathHash == value.m_ID && element.m_Weight > 0.0f)
            return true;
    return false;
}
} // namespace

bool GenericBindingLess(const GenericBinding& a, const GenericBinding& b)
{
    const bool aTransform = a.classID == kTransformClassID;
    const bool bTransform = b.classID == kTransformClassID;
    if (aTransform != bTransform)
        return aTransform;
    if (aTransform)
    {
        // Script, custom type and the object-reference flag are not compared for transforms, so
        // bindings that differ only in those are the same key.
        if (a.attribute != b.attribute)
            return a.attribute < b.attribute;
        return a.path < b.path;
    }
    // The order is that of the signed 16-bit values: 40000 becomes -25536 and sorts ahead of 95.
    if (a.classID != b.classID)
        return int16_t(a.classID) < int16_t(b.classID);
    if (a.isPPtrCurve != b.isPPtrCurve)
        return a.isPPtrCurve < b.isPPtrCurve;
    if (a.customType != b.customType)
        return a.customType < b.customType;
    if (a.path != b.path)
        return a.path < b.path;
    if (a.script.GetInstanceID() != b.script.GetInstanceID())
        return a.script.GetInstanceID() < b.script.GetInstanceID();
    return a.attribute < b.attribute;
}

// Working tables live in standard containers, while everything that outlives the call comes from
// the allocator. Until the result record exists, a failure releases the set alone; after that, the
// record owns the set and both go together.
AnimationSetBindings* BuildAnimationSetBindings(const ControllerConstant& controller,
                                                const AnimationClipList& clips, Allocator& allocator)
{
    const uint32_t clipCount = uint32_t(clips.size());
    AnimationSet* set = CreateAnimationSet(controller, clipCount, allocator);
    if (set == nullptr)
        return nullptr;
    set->objectTableStride = 4;

    // Resolve every clip once; the bindings of a clip that is not played are not looked at.
    std::vector<const GenericBinding*> bindings(clipCount, nullptr);
    std::vector<uint32_t> bindingCounts(clipCount, 0);
    std::vector<const Clip*> curves(clipCount, nullptr);
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        AnimationSetClip& entry = set->clipBindings[i];
        // Set before any of the skips below, so an entry that is not played still knows its place
        // in the list.
        entry.listIndex = int32_t(i);
        AnimationClip* clip = clips[i];
        if (clip == nullptr)
            continue;
        const ClipMuscleConstant* muscle = clip->GetMuscleClip();
        // The assignment inside the condition leaves curves[i] null for a rejected clip, and the
        // later passes use that null as their only sign to skip it.
        if (muscle == nullptr || (curves[i] = CheckedCurves(*clip, *muscle)) == nullptr)
            continue;
        // Only entries with a muscle clip keep the mapping: a clip that is going away tells its
        // controllers after dropping its muscle clip, and no entry may point into it after.
        entry.muscleClip = muscle;
        entry.pptrCurveMapping = &clip->GetClipBindingConstant().pptrCurveMapping;
        const dynamic_array<GenericBinding>& list = clip->GetClipBindingConstant().genericBindings;
        // Borrowed from the clip, so its binding list must not change before this function
        // returns.
        bindings[i] = list.data();
        bindingCounts[i] = uint32_t(list.size());
    }

    // The distinct bindings of all clips; a transform stays constant while every clip holds the
    // same bits for it in its constant curves.
    EntryMap entries;
    for (uint32_t i = 0; i < clipCount; ++i)
    {
        if (curves[i] == nullptr)
            continue;
        // Curves are numbered streamed first, then dense, then constant. With 4 streamed and 2
        // dense curves, curve 8 is element 8 - 6 = 2 of the constant data.
        const uint32_t animated = curves[i]->m_StreamedClip.curveCount + curves[i]->m_DenseClip.m_CurveCount;
        const float* constants = curves[i]->m_ConstantClip.data.data.Get();
        uint32_t curve = 0;
        for (uint32_t b = 0; b < bindingCounts[i]; ++b)
        {
            const GenericBinding& binding = bindings[i][b];
            const uint32_t count = CurvesOf(binding);
            // Creates the entry on first sight. A clip that lacks a binding has no say in it, so a
            // transform found in one clip only can still be constant.
            Entry& entry = entries[binding];
            // Anything but a transform counts as varying at once, even when its curve is constant;
            // a transform is judged by its first curve.
            if (!IsTransformBinding(binding) || curve < animated)
                entry.state = kVaryingEntry;
            else if (entry.state != kVaryingEntry)
            {
                const float* values = constants + (curve - animated);
                if (entry.state == kNewEntry)
                {
                    entry.state = kConstantEntry;
                    std::memcpy(entry.values, values, sizeof(float) * count);
                }
                else if (std::memcmp(entry.values, values, sizeof(float) * count) != 0)
                    entry.state = kVaryingEntry;
            }
            curve += count;
        }
    }

    std::vector<EntryMap::value_type*> order;
    order.reserve(entries.size());
    for (EntryMap::value_type& item : entries)
        if (item.second.state == kVaryingEntry)
            order.push_back(&item);
    // Marks the split in the order: positions below it vary. As only transforms can be constant,
    // everything from here on is a transform.
    const size_t varyingEntries = order.size();
    for (EntryMap::value_type& item : entries)
        if (item.second.state != kVaryingEntry)
            order.push_back(&item);

    std::vector<GenericBinding> floatKeys, intKeys;
    std::vector<TransformBindingKey> transformKeys;
    std::vector<float> constantValues;
    uint32_t positions = 0, rotations = 0, scales = 0, varyingTransforms = 0;
    for (size_t k = 0; k < order.size(); ++k)
    {
        const GenericBinding& binding = order[k]->first;
        Entry& entry = order[k]->second;
        if (IsTransformBinding(binding))
        {
            entry.count = CurvesOf(binding);
            entry.type = binding.attribute == kBindScale      ? kScaleValueType
                         : binding.attribute == kBindRotation ? kQuaternionValueType
                                                              : kPositionValueType;
            // Each transform type has its own counter, so two positions followed by a rotation get
            // indices 0, 1 and 0.
            uint32_t& next = binding.attribute == kBindScale      ? scales
                             : binding.attribute == kBindRotation ? rotations
                                                                  : positions;
            entry.index = int32_t(next++);
            transformKeys.push_back(TransformBindingKey{binding.path, binding.attribute});
            // Varying entries come first, so the varying transforms form the head of
            // transformKeys, and the constants are appended in the order of the keys that follow
            // them.
            if (k < varyingEntries)
                ++varyingTransforms;
            else
                constantValues.insert(constantValues.end(), entry.values, entry.values + entry.count);
        }
        else if (binding.isPPtrCurve)
        {
            entry.type = kIntValueType;
            entry.index = int32_t(intKeys.size());
            intKeys.push_back(binding);
        }
        else if (binding.classID == kAnimatorClassID && binding.customType == kMuscleCurveCustomType)
        {
            // Without a slot no map is chosen for these curves, but the entry's count of 1 still
            // moves the curve index past them.
            entry.type = kUnsetValueType;
            entry.index = -1;
        }
        else
        {
            entry.type = kFloatValueType;
            entry.index = int32_t(floatKeys.size());
            floatKeys.push_back(binding);
        }
    }

    bool failed = false;
    // Clips that are not played keep null maps. When an allocation fails, the maps made so far
    // already hang on the set and are released with it.
    for (uint32_t i = 0; i < clipCount && !failed; ++i)
    {
        if (curves[i] == nullptr)
            continue;
        AnimationSetClip& clipEntry = set->clipBindings[i];
        clipEntry.positionMap = AllocateMap(allocator, positions, failed);
        clipEntry.rotationMap = AllocateMap(allocator, rotations, failed);
        clipEntry.scaleMap = AllocateMap(allocator, scales, failed);
        clipEntry.floatMap = AllocateMap(allocator, uint32_t(floatKeys.size()), failed);
        clipEntry.objectReferenceMap = AllocateMap(allocator, uint32_t(intKeys.size()), failed);
        if (failed)
            break;
        uint32_t curve = 0, needed = 0;
        for (uint32_t b = 0; b < bindingCounts[i]; ++b)
        {
            // The lookup cannot miss, because the collecting pass entered every binding of every
            // clip that gets this far.
            const Entry& entry = entries.find(bindings[i][b])->second;
            int16_t* map = nullptr;
            switch (entry.type)
            {
            case kPositionValueType: map = clipEntry.positionMap; break;
            case kQuaternionValueType: map = clipEntry.rotationMap; break;
            case kScaleValueType: map = clipEntry.scaleMap; break;
            case kFloatValueType: map = clipEntry.floatMap; break;
            case kIntValueType: map = clipEntry.objectReferenceMap; break;
            default: break;
            }
            // The cast loses nothing, since CheckedCurves limits the curve count. If a clip lists
            // the same binding twice, the later curve wins.
            if (map != nullptr)
                map[entry.index] = int16_t(curve);
            curve += entry.count;
            // Ends after the last varying binding, so trailing constants need no evaluation: a
            // varying position on curves 0 to 2 and then a constant rotation give 3. The state is
            // shared, so a transform that varies only in another clip still counts here.
            if (entry.state == kVaryingEntry)
                needed = curve;
        }
        int32_t highest = -1;
        for (int32_t index : clipEntry.muscleClip->m_IndexArray)
            if (index > highest)
                highest = index;
        // The clip's curve table may reach further than the bindings. A highest index of 9 asks
        // for 10 curves, and a table without any index leaves -1 and asks for 0.
        clipEntry.curveCount = needed > uint32_t(highest + 1) ? needed : uint32_t(highest + 1);
    }

    // Floats, object references, then transforms in key order.
    std::vector<uint32_t> types;
    std::vector<uint32_t> ids;
    // Floats must come first so that float key f is also value f. Floats and object references are
    // identified by attribute, transforms by path.
    for (const GenericBinding& key : floatKeys)
        types.push_back(kFloatValueType), ids.push_back(key.attribute);
    for (const GenericBinding& key : intKeys)
        types.push_back(kIntValueType), ids.push_back(key.attribute);
    for (const TransformBindingKey& key : transformKeys)
    {
        types.push_back(key.kind == kBindScale      ? kScaleValueType
                        : key.kind == kBindRotation ? kQuaternionValueType
                                                    : kPositionValueType);
        ids.push_back(key.path);
    }
    if (!failed)
    {
        set->valueConstant = CreateValueArrayConstantFromTypes(types.data(), uint32_t(types.size()), allocator);
        // Null is a failure only if there was something to create; clips without any slots leave
        // the set without a value constant.
        failed = set->valueConstant == nullptr && !types.empty();
    }
    ValueConstant* values = set->valueConstant != nullptr ? set->valueConstant->m_ValueArray.data.Get() : nullptr;
    for (size_t j = 0; j < ids.size() && values != nullptr; ++j)
        values[j].m_ID = ids[j];

    // Masks are sized from the value constant, so without one the layer entries stay null.
    for (uint32_t l = 0; l < set->layerCount && !failed && set->valueConstant != nullptr; ++l)
    {
        ValueMask* mask = CreateValueMask(*set->valueConstant, allocator);
        if (mask == nullptr)
        {
            failed = true;
            break;
        }
        set->layerMasks[l] = mask;
        const LayerConstant* layer = controller.m_LayerArray[l].Get();
        for (size_t j = 0; j < ids.size(); ++j)
            if (uint8_t* flags = MaskFlags(*mask, GetValuePart(values[j].m_Type)))
                flags[values[j].m_Index] = LayerPasses(layer, values[j]) ? 1 : 0;
    }

    // Links a controller parameter to the Animator float curve whose attribute equals the
    // parameter's ID. When several float keys match one parameter, the last one is kept.
    for (size_t f = 0; f < floatKeys.size(); ++f)
        if (floatKeys[f].classID == kAnimatorClassID)
        {
            const int32_t parameter = FindValueIndex(controller.m_Values.Get(), floatKeys[f].attribute);
            if (parameter >= 0 && uint32_t(parameter) < set->parameterCount)
                set->parameterValueIndices[parameter] = int32_t(f);
        }
    const int32_t gravity = FindValueIndex(set->valueConstant, GetBuiltinNameId(kGravityWeightNameIndex));
    // The search yields a position in the value array, whereas the set stores the index within the
    // value's type; -1 stands for not found.
    set->gravityWeightIndex = gravity >= 0 ? int32_t(values[gravity].m_Index) : -1;

    AnimationSetBindings* result = nullptr;
    // An earlier failure skips this allocation, so both cases leave the result null and share the
    // cleanup below.
    if (!failed)
        if (void* memory = allocator.Allocate(uint32_t(sizeof(AnimationSetBindings)), alignof(AnimationSetBindings)))
            result = new (memory) AnimationSetBindings();
    if (result == nullptr)
    {
        DestroyAnimationSet(set, allocator);
        return nullptr;
    }
    result->animationSet = set;
    // Each count is stored before its copy is made, which lets the check below read a null array
    // with a nonzero count as a failed allocation.
    result->floatCount = uint32_t(floatKeys.size());
    result->floatKeys = CopyToAllocator(allocator, floatKeys);
    result->intCount = uint32_t(intKeys.size());
    result->intKeys = CopyToAllocator(allocator, intKeys);
    result->varyingTransformCount = varyingTransforms;
    result->transformCount = uint32_t(transformKeys.size());
    result->transformKeys = CopyToAllocator(allocator, transformKeys);
    result->constantValueCount = uint32_t(constantValues.size());
    result->constantValues = CopyToAllocator(allocator, constantValues);
    if ((result->floatCount != 0 && result->floatKeys == nullptr) ||
        (result->intCount != 0 && result->intKeys == nullptr) ||
        (result->transformCount != 0 && result->transformKeys == nullptr) ||
        (result->constantValueCount != 0 && result->constantValues == nullptr))
    {
        // The result already owns the set, so this one call releases the set together with the
        // arrays that were copied.
        DestroyAnimationSetBindings(result, allocator);
        return nullptr;
    }
    return result;
}

// Needs the allocator the bindings were built with. The record goes last because its pointers are
// read until then, and the clips' own data is left alone.
void DestroyAnimationSetBindings(AnimationSetBindings* bindings, Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    allocator.Deallocate(bindings->floatKeys);
    allocator.Deallocate(bindings->intKeys);
    allocator.Deallocate(bindings->transformKeys);
    allocator.Deallocate(bindings->constantValues);
    DestroyAnimationSet(bindings->animationSet, allocator);
    allocator.Deallocate(bindings);
}
