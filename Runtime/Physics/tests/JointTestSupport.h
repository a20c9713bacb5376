// Fixture of the joint tests: game objects with box colliders and rigidbodies, joints added as a
// script adds them, a component that records "OnJointBreak" and the kit description of a live joint.
#pragma once

#include <functional>
#include <vector>

#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxJoint.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Physics/Joint.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/tests/ColliderTestSupport.h"
#include "Runtime/Physics/tests/TypeTreeGoldenSupport.h"

const float kPi = 3.14159265358979f;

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
