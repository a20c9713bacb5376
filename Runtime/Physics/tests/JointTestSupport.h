// Fixture of the joint tests: game objects with box colliders and rigidbodies, joints added as a
// script adds them, a component that records "OnJointBreak", the kit description of a live joint,
// and the type-tree dumps the golden files hold.
#pragma once

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxJoint.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"
#include "Runtime/Transfer/TypeTree.h"

/// Class ID of the recording component; not used by the program.
enum { kBreakRecorderClassID = 98 };

/// Records the joint breaks its game object hears, optionally destroying a joint as it does.
class BreakRecorder : public Component {
public:
    typedef Component Super;
    enum { kClassID = kBreakRecorderClassID };
    explicit BreakRecorder(MemoryLabel label) : Component(label) {}
    int GetClassID() const override { return kClassID; }
    void OnJointBreak(float impulse)
    {
        impulses.push_back(impulse);
        if (onBreak)
            onBreak();
    }
    std::vector<float> impulses;
    std::function<void()> onBreak;
};

class JointTest : public ColliderTest {
protected:
    void RegisterMoreClasses() override
    {
        RegisterClass_Component();
        Object::RegisterClass(kBreakRecorderClassID, Component::kClassID, "BreakRecorder", sizeof(BreakRecorder),
                              CreateObjectOfClass<BreakRecorder>, false);
    }
    void RegisterMoreHandlers() override { RegisterMessageHandler<&BreakRecorder::OnJointBreak>(kOnJointBreak); }

    /// A unit box with a rigidbody of the mass at the position.
    Rigidbody& Body(const char* name, const Vector3f& position, float mass = 1.0f)
    {
        BoxCollider& box = MakeBox(name, position);
        AddComponentsByName(*box.GetGameObject(), "Rigidbody", nullptr);
        Rigidbody& body = *box.GetGameObject()->QueryComponent<Rigidbody>();
        body.SetMass(mass);
        return body;
    }
    template <class T>
    T& AddJoint(Component& on)
    {
        AddComponentsByName(*on.GetGameObject(), Object::ClassIDToString(T::kClassID).c_str(), nullptr);
        T* last = nullptr;
        for (int i = 0; i < on.GetGameObject()->GetComponentCount(); ++i)
            if (on.GetGameObject()->GetComponentPtrAtIndex(i)->GetClassID() == T::kClassID)
                last = static_cast<T*>(on.GetGameObject()->GetComponentPtrAtIndex(i));
        return *last;
    }
    BreakRecorder& AddRecorder(Component& on)
    {
        AddComponentsByName(*on.GetGameObject(), "BreakRecorder", nullptr);
        return *static_cast<BreakRecorder*>(on.GetGameObject()->QueryComponentOfClass(kBreakRecorderClassID));
    }
    template <class Desc>
    static Desc KitDesc(const Joint& joint)
    {
        Desc desc;
        EXPECT_NE(nullptr, joint.GetKitJoint());
        if (joint.GetKitJoint() != nullptr)
            static_cast<NxJointOf<Desc>*>(joint.GetKitJoint())->saveToDesc(desc);
        return desc;
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            m_Manager->FixedUpdate();
    }
    static uint32_t KitJointCount() { return GetMainScene()->getNbJoints(); }
    static Vector3f WorldAnchor(const Joint& joint, int index)
    {
        return NxJointFrame(joint.GetKitJoint()->Common(), index).position;
    }
};

inline void DumpNode(const TypeTree& node, int depth, std::string& out)
{
    char flags[16];
    std::snprintf(flags, sizeof(flags), "0x%x", node.metaFlags & ~uint32_t(kMetaAlignBytes | kMetaChildAligned));
    out += std::string(size_t(depth) * 2, ' ') + node.name + " " + node.type + " " + std::to_string(node.byteSize) +
           " " + flags + ((node.metaFlags & kMetaAlignBytes) ? " align" : "") + "\n";
    for (const TypeTree* child : node.children)
        DumpNode(*child, depth + 1, out);
}

inline std::string DumpTypeTree(const TypeTree& tree)
{
    std::string out = "Base " + tree.type + " v" + std::to_string(tree.version) + "\n";
    for (const TypeTree* child : tree.children)
        DumpNode(*child, 1, out);
    return out;
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

/// The object's type-tree dump equals tests/data/<class>.typetree; set ORVEL_UPDATE_GOLDEN=1 to
/// rewrite the dumps after a deliberate change of the format.
inline void ExpectTypeTreeMatchesGolden(Object& object)
{
    const char* sourceDir = std::getenv("ORVEL_TEST_SOURCE_DIR");
    ASSERT_NE(nullptr, sourceDir);
    const std::string name = Object::ClassIDToString(object.GetClassID()).c_str();
    SCOPED_TRACE(name);
    TypeTree tree;
    GenerateTypeTree(object, tree);
    const std::string dump = DumpTypeTree(tree);
    const std::string path = std::string(sourceDir) + "/tests/data/" + name + ".typetree";
    if (std::getenv("ORVEL_UPDATE_GOLDEN") != nullptr)
        std::ofstream(path, std::ios::binary) << dump;
    EXPECT_EQ(ReadFile(path), dump);
}
