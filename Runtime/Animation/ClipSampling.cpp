// One-shot clip sampling through the legacy curve binder, and the skeleton root search.
#include "Runtime/Animation/ClipSampling.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/LegacyCurveBinder.h"
#include "Runtime/AnimatorCore/Skeleton.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"

#include <cstring>
#include <vector>

namespace {
AnimatorClipSampler s_AnimatorClipSampler = nullptr;

// The register before any text has been hashed; AppendPathHash also takes it as the sign that no
// separator is due.
const uint32_t kRootRegister = 0xFFFFFFFFu;
/// A sampled rotation shorter than this is written as the identity.
const float kShortestSampledRotation = 1e-5f;

uint32_t ContinueRegister(uint32_t reg, const char* text, size_t length)
{
    // The CRC continues from the complemented register and gives it back complemented.
    return ~UpdateCRC32(~reg, text, length);
}

// Starts from the root register and complements the result, which gives the plain CRC-32 of the
// name alone, without any parent path.
uint32_t NameHash(const char* name)
{
    return ~ContinueRegister(kRootRegister, name, std::strlen(name));
}

void CollectTransformsDepthFirst(Transform& root, std::vector<Transform*>& out)
{
    WalkTransformHierarchy(root, [&out](Transform& transform, int) { out.push_back(&transform); });
}

/// The children of each skeleton node after `parentNode`, in index order: a node is the child of
/// its parent only when it comes after it. Slot k of `firstChild` is node `parentNode + k`.
struct SkeletonChildLists {
    // Nodes are visited from last to first and each is put at the head of its parent's list, which
    // leaves the lists in ascending order. With parents {-1, 0, 0, 1} and parentNode 0, node 0
    // gets the list 1, 2 and node 1 gets 3. A parentNode of −1 makes slot 0 the list of the nodes
    // that have no parent.
    SkeletonChildLists(const Skeleton& skeleton, int parentNode)
        : first(parentNode), firstChild(size_t(int(skeleton.m_NodeCount) - parentNode), -1),
          nextSibling(skeleton.m_NodeCount, -1)
    {
        const Node* nodes = skeleton.m_Node.Get();
        for (int node = int(skeleton.m_NodeCount) - 1; node > parentNode; --node)
        {
            const int parent = nodes[node].m_ParentId;
            // Requiring the parent to come before the node means that a walk down the lists only
            // meets rising indices, so it ends even if the stored parent ids form a loop.
            if (parent >= parentNode && parent < node)
            {
                nextSibling[size_t(node)] = firstChild[size_t(parent - first)];
                firstChild[size_t(parent - first)] = node;
            }
        }
    }
    int FirstChild(int node) const { return firstChild[size_t(node - first)]; }
    int NextSibling(int node) const { return nextSibling[size_t(node)]; }

    int first;
    std::vector<int> firstChild;
    std::vector<int> nextSibling;
};

/// CountMatchedSkeletonNodes on an explicit stack, each node's children in index order.
int CountMatchedSkeletonNodes(Transform& transform, const Skeleton& skeleton, const SkeletonChildLists& lists,
                              int parentNode, uint32_t parentRegister)
{
    const uint32_t* ids = skeleton.m_ID.Get();
    struct Frame {
        // The transform that stands for a skeleton node, its path register, the next child node to
        // look for, and how many of that node's children have matched so far.
        Transform* transform;
        uint32_t reg;
        int nextNode;
        int matchedSiblings;
    };
    std::vector<Frame> stack;
    stack.push_back(Frame{&transform, parentRegister, lists.FirstChild(parentNode), 0});
    int count = 0;
    while (!stack.empty())
    {
        Frame& top = stack.back();
        const int node = top.nextNode;
        if (node < 0)
        {
            stack.pop_back();
            continue;
        }
        // Advanced before the search, so a node without a match is passed over; no frame is pushed
        // for it and the nodes below it are not looked at.
        top.nextNode = lists.NextSibling(node);
        uint32_t childRegister = 0;
        // Children in the skeleton's order match at the next child, in one step.
        Transform* child = FindChildByPathHash(*top.transform, top.reg, ids[node], childRegister, top.matchedSiblings);
        if (child == nullptr)
            continue;
        ++top.matchedSiblings;
        ++count;
        // The push may move the stack's storage and leave `top` dangling, so it has to stay the
        // last step that follows the updates made through `top`.
        stack.push_back(Frame{child, childRegister, lists.FirstChild(node), 0});
    }
    return count;
}

/// Binds one curve and writes `value` through `write` when it binds; `write` gets the bound slot.
template <class Write>
void BindAndWrite(Transform& root, const LegacyCurveKey& key, Write write)
{
    LegacyBoundCurve bound;
    if (GetLegacyCurveBinder().BindCurve(key, root, bound))
        write(bound);
}
}

void SetAnimatorClipSampler(AnimatorClipSampler sampler)
{
    s_AnimatorClipSampler = sampler;
}

// An installed sampler gets the first try on an object with an animator. If it declines, or there
// is no animator, the curves are written straight to the properties they bind to: rotations, then
// positions, scales and floats. A curve that does not bind is skipped silently.
void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    const std::pair<float, float> range = clip.GetRange();
    const float t = FoldTimeIntoRange(time, range.first, range.second, wrapMode);
    if (s_AnimatorClipSampler != nullptr)
        if (Component* animator = gameObject.QueryComponentOfClass(kAnimatorClassID))
            if (s_AnimatorClipSampler(*animator, clip, time))
                return;
    Transform* root = gameObject.QueryComponent<Transform>();
    if (root == nullptr)
        return;
    for (const QuaternionCurve& curve : clip.GetRotationCurves())
    {
        if (curve.curve.GetKeyCount() < 2)
            continue;
        BindAndWrite(*root, LegacyCurveKey(curve.path.c_str(), Transform::kClassID, "m_LocalRotation", 0),
                     [&](const LegacyBoundCurve& bound) {
                         const Quaternionf q = curve.curve.Evaluate(t);
                         // The evaluated rotation need not have unit length, so it is scaled: (0,
                         // 0, 0, 0.5) is written as (0, 0, 0, 1). The shortest-length test keeps
                         // the division away from zero.
                         const float length = Magnitude(q);
                         *static_cast<Quaternionf*>(bound.targetAddress) =
                             length < kShortestSampledRotation ? Quaternionf::identity
                                                        : Quaternionf(q.x / length, q.y / length, q.z / length, q.w / length);
                         // The value went directly to the field's address, so the object is told
                         // only after the write.
                         bound.targetObject->AwakeAfterLoad(kDefaultAwakeFromLoad);
                     });
    }
    const std::pair<const std::vector<Vector3Curve>*, const char*> vectorSets[] = {
        {&clip.GetPositionCurves(), "m_LocalPosition"}, {&clip.GetScaleCurves(), "m_LocalScale"}};
    for (const auto& set : vectorSets)
        for (const Vector3Curve& curve : *set.first)
        {
            if (curve.curve.GetKeyCount() < 2)
                continue;
            BindAndWrite(*root, LegacyCurveKey(curve.path.c_str(), Transform::kClassID, set.second, 0),
                         [&](const LegacyBoundCurve& bound) {
                             *static_cast<Vector3f*>(bound.targetAddress) = curve.curve.Evaluate(t);
                             bound.targetObject->AwakeAfterLoad(kDefaultAwakeFromLoad);
                         });
        }
    for (const FloatCurve& curve : clip.GetFloatCurves())
    {
        if (curve.curve.GetKeyCount() < 2)
            continue;
        BindAndWrite(*root, LegacyCurveKey(curve.path.c_str(), curve.classID, curve.attribute.c_str(), curve.script),
                     [&](const LegacyBoundCurve& bound) {
                         // Float curves go through the bound slot's own setter and notification
                         // instead of a typed pointer, because their target can be a property of
                         // another class or of a script.
                         bound.SetFloat(curve.curve.EvaluateClamped(t));
                         bound.NotifyWritten();
                     });
    }
}

// Starting at the root, "Hips" and then "Spine" hash the text "Hips/Spine". The result is the
// running register, which can be passed back in for the next level; its complement is the path
// hash.
uint32_t AppendPathHash(uint32_t parentRegister, const char* name)
{
    uint32_t reg = parentRegister;
    if (reg != kRootRegister)
        reg = ContinueRegister(reg, "/", 1);
    return ContinueRegister(reg, name, std::strlen(name));
}

// `firstChild` is only a starting hint and may exceed the child count, but must not be negative:
// with four children and a hint of 2 the order is 2, 3, 0, 1. Without children the loop body, and
// so the modulo, is not reached. `childRegister` is left untouched when nothing matches.
Transform* FindChildByPathHash(Transform& transform, uint32_t parentRegister, uint32_t wantedHash, uint32_t& childRegister,
                               int firstChild)
{
    const int count = transform.GetChildCount();
    for (int i = 0; i < count; ++i)
    {
        Transform* child = transform.GetChild((firstChild + i) % count);
        if (child == nullptr)
            continue;
        const uint32_t reg = AppendPathHash(parentRegister, child->GetName());
        if (~reg == wantedHash)
        {
            childRegister = reg;
            return child;
        }
    }
    return nullptr;
}

int CountMatchedSkeletonNodes(Transform& transform, const Skeleton& skeleton, int parentNode, uint32_t parentRegister)
{
    // −1 is accepted and stands for the level above the parentless nodes; other values outside the
    // node range would index past the lists.
    if (parentNode < -1 || parentNode >= int(skeleton.m_NodeCount))
        return 0;
    return CountMatchedSkeletonNodes(transform, skeleton, SkeletonChildLists(skeleton, parentNode), parentNode,
                                     parentRegister);
}

// Looks at direct children only and counts pairs, so two children of the same name score 2 against
// one node of that name. `nameHashes` must hold an entry for each skeleton node.
int CountMatchedChildNames(Transform& transform, const Skeleton& skeleton, const uint32_t* nameHashes)
{
    int count = 0;
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        if (child == nullptr)
            continue;
        const uint32_t hash = NameHash(child->GetName());
        for (uint32_t node = 0; node < skeleton.m_NodeCount; ++node)
            if (nameHashes[node] == hash)
                ++count;
    }
    return count;
}

Transform* FindSkeletonRoot(const Skeleton& skeleton, const uint32_t* nameHashes, Transform& root, bool matchByPath)
{
    // The lists and the path count below start at node 0, so at least one node has to exist.
    if (skeleton.m_NodeCount == 0)
        return nullptr;
    std::vector<Transform*> candidates;
    candidates.reserve(size_t(skeleton.m_NodeCount) * 2);
    CollectTransformsDepthFirst(root, candidates);
    Transform* best = nullptr;
    int bestScore = 0;
    // The node lists are built once for every candidate's count.
    const SkeletonChildLists lists(skeleton, 0);
    for (size_t i = 0; i < candidates.size(); ++i)
    {
        Transform& candidate = *candidates[i];
        // By path, the candidate takes the place of node 0 and its own name is not compared;
        // matching begins with its children.
        const int score = matchByPath ? CountMatchedSkeletonNodes(candidate, skeleton, lists, 0, kRootRegister)
                                      : CountMatchedChildNames(candidate, skeleton, nameHashes);
        // The strict comparison keeps the earliest candidate on a tie, and leaves the result null
        // while every score is 0.
        if (score > bestScore)
        {
            bestScore = score;
            best = &candidate;
        }
        // A later candidate's descendants all follow it in the list, so with one transform per
        // matched node it cannot beat this score. Of 10 candidates, a best of 6 after the fourth
        // ends the search, as 6 remain and the next has at most 5 below it.
        if (size_t(bestScore) >= candidates.size() - (i + 1))
            break;
    }
    return best;
}
