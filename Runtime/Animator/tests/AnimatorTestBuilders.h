// Builds the avatar and controller constants of the animator tests in an allocator the test
// names: skeletons, poses and humans, blend trees of every kind (their 2D tables computed here),
// states, state machines, parameters and whole controllers, and the bytes of their stored forms.
#pragma once

#include "Runtime/Animation/AnimationClipBindingConstant.h"
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/AnimatorCore/PlenwickAllocators.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

typedef std::vector<uint8_t> Bytes;

class AnimationClip;

/// An allocator on the heap that counts the blocks it has handed out and not taken back.
class CountingAllocator : public plenwick::memory::Allocator {
public:
    ~CountingAllocator() = default;
    void* Allocate(uint32_t size, uint32_t alignment) override;
    void Deallocate(void* pointer) override;
    int live = 0;
};

class ConstantBuilder {
public:
    explicit ConstantBuilder(plenwick::memory::Allocator& allocator) : m_Allocator(allocator) {}

    plenwick::memory::Allocator& GetAllocator() { return m_Allocator; }

    template <class T>
    T* New()
    {
        return new (m_Allocator.Allocate(uint32_t(sizeof(T)), RecordArrayAlignment<T>())) T();
    }
    /// Points the pair at a copy of the values (null for none).
    template <class T>
    void Fill(uint32_t& count, OffsetPtr<T>& data, const std::vector<T>& values)
    {
        count = uint32_t(values.size());
        data.Set(nullptr);
        if (values.empty())
            return;
        T* elements =
            static_cast<T*>(m_Allocator.Allocate(uint32_t(sizeof(T) * values.size()), RecordArrayAlignment<T>()));
        for (size_t i = 0; i < values.size(); ++i)
            new (elements + i) T(values[i]);
        data.Set(elements);
    }
    template <class T>
    void Fill(BlobArray<T>& array, const std::vector<T>& values)
    {
        Fill(array.count, array.data, values);
    }
    template <class T>
    void FillPointers(BlobArray<OffsetPtr<T>>& array, const std::vector<T*>& targets)
    {
        array.Allocate(m_Allocator, uint32_t(targets.size()));
        for (size_t i = 0; i < targets.size(); ++i)
            array[uint32_t(i)].Set(targets[i]);
    }

    // Avatars.

    /// Node i with parent parents[i] and identifier ids[i]; node 1 (when there is one) gets axes.
    Skeleton* MakeSkeleton(const std::vector<int32_t>& parents, const std::vector<uint32_t>& ids);
    /// Node i translated by (i, 0, 0).
    SkeletonPose* MakePose(uint32_t count);
    /// InitHuman's defaults on the skeleton, its hips on node 0, its head on the last node, the
    /// other bones every humanoid has on node 1, a left hand with a thumb bone, a handle and a
    /// collider.
    Human* MakeHuman(Skeleton* skeleton);
    /// A chain of three nodes whose identifiers are path hashes, with its poses and name hashes,
    /// and no human.
    AvatarConstant* GenericAvatar();
    /// Four avatar nodes, a three-node human skeleton whose identifiers are those of avatar nodes
    /// 0, 1 and 3, with both node maps, and a one-node root-motion skeleton.
    AvatarConstant* HumanoidAvatar();

    // Controllers.

    ConditionConstant* Condition(uint32_t mode, uint32_t parameter, float threshold = 0.0f, float exitTime = 0.0f);
    TransitionConstant* Transition(uint32_t destination, const std::vector<ConditionConstant*>& conditions);
    /// A tree of one leaf.
    BlendTreeConstant* Clip(uint32_t clipId, float duration = 1.0f);
    /// A 1D root over one leaf per threshold (clip ids 1, 2, ...).
    BlendTreeConstant* Blend1d(uint32_t parameter, const std::vector<float>& thresholds);
    /// A 2D root of the blend type over one leaf per position (clip ids 1, 2, ...), with the
    /// magnitudes, the pair tables (p_j − p_i and 1/|p_j − p_i|² at i + j·n) and every other child
    /// as neighbour.
    BlendTreeConstant* Blend2d(uint32_t blendType, uint32_t parameterX, uint32_t parameterY,
                               const std::vector<Vector2f>& positions);
    /// One tree per motion set (null for none), with the core's state builder.
    StateConstant* State(const std::vector<BlendTreeConstant*>& trees,
                         const std::vector<TransitionConstant*>& transitions = {}, uint32_t nameId = 0);
    StateMachineConstant* Machine(const std::vector<StateConstant*>& states, uint32_t motionSetCount = 1,
                                  const std::vector<TransitionConstant*>& anyState = {});
    /// Entry j of type types[j] and id ids[j].
    ValueArrayConstant* Parameters(const std::vector<uint32_t>& types, const std::vector<uint32_t>& ids);
    /// Two layers (the second synced to the first's machine, with a skeleton mask), a second machine no
    /// layer plays, states with a clip, a 1D and a 2D tree, transitions with conditions, four
    /// parameters and their default values.
    ControllerConstant* SampleController();

private:
    plenwick::memory::Allocator& m_Allocator;
};

/// The parameter ids of SampleController.
enum { kSpeedParameter = 11, kDirectionParameter = 12, kJumpParameter = 13, kCountParameter = 14 };

/// The written bytes of the constant (null records first get defaults from the allocator).
Bytes WriteControllerBytes(ControllerConstant* constant, plenwick::memory::Allocator& allocator);
/// Reads the bytes into the allocator; `accepted` says whether the read stayed whole and used
/// every byte. Null when the read was refused.
ControllerConstant* ReadControllerBytes(const Bytes& bytes, plenwick::memory::Allocator& allocator, bool& accepted);

// Clips.

/// A transform binding (class 4) of the kind (1 position, 2 rotation, 3 scale) on the path hash.
GenericBinding TransformBinding(uint32_t path, uint32_t kind);
/// A float binding of the class on the path and attribute hashes.
GenericBinding FloatBinding(uint16_t classID, uint32_t attribute, uint32_t path = 0, uint8_t customType = 0);
/// A new clip whose muscle clip has `animated` dense curves (one frame), then the constant curves'
/// values, and the bindings in order.
AnimationClip* NewMuscleClip(const std::vector<GenericBinding>& bindings, uint32_t animated,
                             const std::vector<float>& constants);
