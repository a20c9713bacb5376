// The 2D joints: what each builds in the library from its fields, the bodies it connects, the
// rebuilds that follow moves and scaling with the remembered reference angle, and the joints
// that are not made.
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_wheel_joint.h>

#include "Runtime/Core/Math/MathUtility.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Physics2D/DistanceJoint2D.h"
#include "Runtime/Physics2D/HingeJoint2D.h"
#include "Runtime/Physics2D/SliderJoint2D.h"
#include "Runtime/Physics2D/SpringJoint2D.h"
#include "Runtime/Physics2D/WheelJoint2D.h"
#include "Runtime/Physics2D/tests/Physics2DTestSupport.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {

// Checks the 2D joint components by comparing their fields with the Box2D joints they create. A
// test makes weightless bodies, adds a joint by class name through AddJoint, sets its fields,
// rebuilds it and reads the library joint back through GetJoint. Moving, scaling, disabling or
// destroying an end can replace or remove the library joint, so its pointer has to be fetched
// again after such a change. Other tests cover the class table, the serialized field order and the
// repair of stored values.
class Joint2DTest : public Physics2DTest {
protected:
    /// A weightless dynamic body with a small circle at the position.
    Rigidbody2D& FloatingBody(const char* name, const Vector3f& position)
    {
        Rigidbody2D& body = MakeBody(name, position, 0.25f);
        // Without gravity a body stays where the test puts it, so a change of distance or angle
        // comes from the joint or from a velocity the test sets.
        body.SetGravityScale(0.0f);
        return body;
    }

    /// The joint class added to the body's game object, connected to the other body or the ground.
    template <class T>
    T& AddJoint(Rigidbody2D& body, const char* className, Rigidbody2D* connected = nullptr)
    {
        GameObject& gameObject = *body.GetGameObject();
        AddComponentsByName(gameObject, className, nullptr);
        // The joint is looked up by type, so the result is certain to be the new component only
        // while the object has no other T.
        T* joint = gameObject.QueryComponent<T>();
        // Without a connected body the reference stays empty, which a slider or hinge takes as the
        // ground and a wheel joint refuses.
        if (connected != nullptr)
            joint->SetConnectedRigidbody(PPtr<Rigidbody2D>(connected->GetInstanceID()));
        // The connection was set after the component was added, so the rebuild makes the library
        // joint use the final pair of bodies.
        joint->Recreate();
        return *joint;
    }

    // Measures between the body origins held by the library, not between circle edges or anchors.
    // It equals the joint length only while both anchors sit at the origins.
    static float Distance(Rigidbody2D& a, Rigidbody2D& b)
    {
        return (a.GetBody()->GetPosition() - b.GetBody()->GetPosition()).Length();
    }
};

TEST_F(Joint2DTest, EveryJointClassIsRegisteredUnderItsIDAndBase)
{
    // The IDs form a chain: 230 derives from 8, 229 from 230, and the five concrete joints from
    // 229.
    const struct {
        int classID, base;
        const char* name;
    } cases[] = {
        {230, 8, "Joint2D"},         {229, 230, "AnchoredJoint2D"}, {231, 229, "SpringJoint2D"},
        {232, 229, "DistanceJoint2D"}, {233, 229, "HingeJoint2D"},  {234, 229, "SliderJoint2D"},
        {235, 229, "WheelJoint2D"},
    };
    for (const auto& row : cases)
    {
        EXPECT_EQ(row.base, Object::GetSuperClassID(row.classID)) << row.name;
        EXPECT_STREQ(row.name, Object::ClassIDToString(row.classID).c_str());
    }
}

TEST_F(Joint2DTest, TypeTreesListTheFieldsAfterTheBehavioursInFileOrder)
{
    Rigidbody2D& body = FloatingBody("body", Vector3f(0, 0, 0));
    const std::vector<std::string> anchored = {"m_CollideConnected", "m_ConnectedRigidBody", "m_Anchor",
                                               "m_ConnectedAnchor"};
    const struct {
        const char* className;
        std::vector<std::string> own;
    } cases[] = {
        {"DistanceJoint2D", {"m_Distance", "m_MaxDistanceOnly"}},
        {"SpringJoint2D", {"m_Distance", "m_DampingRatio", "m_Frequency"}},
        {"HingeJoint2D", {"m_UseMotor", "m_Motor", "m_UseLimits", "m_AngleLimits"}},
        {"SliderJoint2D", {"m_Angle", "m_UseMotor", "m_Motor", "m_UseLimits", "m_TranslationLimits"}},
        {"WheelJoint2D", {"m_Suspension", "m_UseMotor", "m_Motor"}},
    };
    for (const auto& row : cases)
    {
        // All five joints end up on the same object, which the lookups of the slider and the wheel
        // after the loop rely on.
        AddComponentsByName(*body.GetGameObject(), row.className, nullptr);
        Component* joint = nullptr;
        // The class is known only by name here, so the components are searched by class name.
        // There is no break, so the last match wins.
        for (int i = 0; i < body.GetGameObject()->GetComponentCount(); ++i)
            if (Object::ClassIDToString(body.GetGameObject()->GetComponentClassIDAtIndex(i)) == row.className)
                joint = body.GetGameObject()->GetComponentPtrAtIndex(i);
        ASSERT_NE(nullptr, joint) << row.className;
        TypeTree tree;
        GenerateTypeTree(*joint, tree);
        std::vector<std::string> expected = anchored;
        expected.insert(expected.end(), row.own.begin(), row.own.end());
        // Guards the unsigned subtraction in the loop below: with fewer children than expected
        // names the start index would wrap to a huge number.
        ASSERT_GE(tree.children.size(), expected.size()) << row.className;
        std::vector<std::string> names;
        // Only the tail of the tree is compared, so the fields of the base classes may change
        // freely. For the slider the tail is 4 shared names plus 5 of its own, the last 9
        // children.
        for (size_t i = tree.children.size() - expected.size(); i < tree.children.size(); ++i)
            names.push_back(tree.children[i]->name);
        EXPECT_EQ(expected, names) << row.className;
    }
    TypeTree slider, wheel;
    GenerateTypeTree(*body.GetGameObject()->QueryComponent<SliderJoint2D>(), slider);
    GenerateTypeTree(*body.GetGameObject()->QueryComponent<WheelJoint2D>(), wheel);
    EXPECT_EQ(2, slider.version);
    const TypeTree* suspension = FindTypeTreeNodeByPath(wheel, "m_Suspension");
    ASSERT_NE(nullptr, suspension);
    EXPECT_EQ("JointSuspension2D", suspension->type);
    EXPECT_EQ(2, suspension->version);
    // The dotted path descends into the nested struct, so this finds a member of the limits rather
    // than a field of the joint itself.
    const TypeTree* limits = FindTypeTreeNodeByPath(slider, "m_TranslationLimits.m_UpperTranslation");
    ASSERT_NE(nullptr, limits);
    const TypeTree* motor = FindTypeTreeNodeByPath(wheel, "m_Motor.m_MaximumMotorForce");
    ASSERT_NE(nullptr, motor);
    EXPECT_EQ("PPtr<Rigidbody2D>", FindTypeTreeNodeByPath(wheel, "m_ConnectedRigidBody")->type);
}

TEST_F(Joint2DTest, EachJointBuildsItsLibraryJointFromItsFields)
{
    // The joints are spread so that no object gets two of one type: hinge and wheel on a, slider
    // on b, spring on the wheel body.
    Rigidbody2D& a = FloatingBody("a", Vector3f(0, 0, 0));
    Rigidbody2D& b = FloatingBody("b", Vector3f(3, 0, 0));

    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(a, "HingeJoint2D", &b);
    JointAngleLimits2D limits;
    // The limits are given in reverse on purpose. Box2D needs lower <= upper, so 30 and -30
    // degrees must arrive as about -0.524 and 0.524 radians.
    limits.m_LowerAngle = 30.0f;
    limits.m_UpperAngle = -30.0f;
    hinge.SetLimits(limits);
    hinge.SetUseLimits(true);
    JointMotor2D motor;
    motor.m_MotorSpeed = 90.0f;
    motor.m_MaximumMotorForce = 5.0f;
    hinge.SetMotor(motor);
    hinge.SetUseMotor(true);
    hinge.Recreate();
    // The cast is unchecked and holds only because a hinge builds a revolute joint. Each joint
    // class below has its own library type.
    b2RevoluteJoint* revolute = static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    ASSERT_NE(nullptr, revolute);
    EXPECT_EQ(a.GetBody(), revolute->GetBodyA());
    EXPECT_EQ(b.GetBody(), revolute->GetBodyB());
    // The library joint leads back to its component, so code that starts from a Box2D joint can
    // find the owner.
    EXPECT_EQ(&hinge, GetJointComponent(*revolute));
    EXPECT_TRUE(revolute->IsLimitEnabled());
    EXPECT_NEAR(-30.0f * kDegreesToRadians, revolute->GetLowerLimit(), 1e-6f);
    EXPECT_NEAR(30.0f * kDegreesToRadians, revolute->GetUpperLimit(), 1e-6f);
    EXPECT_TRUE(revolute->IsMotorEnabled());
    // The speed is converted from degrees to radians, 90 becoming about 1.571, while the motor
    // force passes unchanged as the maximum torque.
    EXPECT_NEAR(90.0f * kDegreesToRadians, revolute->GetMotorSpeed(), 1e-6f);
    EXPECT_FLOAT_EQ(5.0f, revolute->GetMaxMotorTorque());

    SliderJoint2D& slider = AddJoint<SliderJoint2D>(b, "SliderJoint2D");
    // The angle turns into the axis (cos 90, sin 90) = (0, 1). The checks allow a small error
    // because the cosine is not exactly zero in floats.
    slider.SetAngle(90.0f);
    JointTranslationLimits2D travel;
    travel.m_LowerTranslation = -1.0f;
    travel.m_UpperTranslation = 2.0f;
    slider.SetLimits(travel);
    slider.SetUseLimits(true);
    slider.Recreate();
    b2PrismaticJoint* prismatic = static_cast<b2PrismaticJoint*>(slider.GetJoint());
    ASSERT_NE(nullptr, prismatic);
    // No body was connected, so the shared ground body stands in as end B.
    EXPECT_EQ(GetPhysics2DGroundBody(), prismatic->GetBodyB());
    EXPECT_NEAR(0.0f, prismatic->GetLocalAxisA().x, 1e-6f);
    EXPECT_NEAR(1.0f, prismatic->GetLocalAxisA().y, 1e-6f);
    // Translation limits are lengths and need no conversion, unlike the angle limits of the hinge.
    EXPECT_FLOAT_EQ(-1.0f, prismatic->GetLowerLimit());
    EXPECT_FLOAT_EQ(2.0f, prismatic->GetUpperLimit());

    Rigidbody2D& wheelBody = FloatingBody("wheel", Vector3f(0, -2, 0));
    WheelJoint2D& wheel = AddJoint<WheelJoint2D>(a, "WheelJoint2D", &wheelBody);
    // No field of the wheel joint is set, so the checks below read what its defaults produce.
    b2WheelJoint* wheelJoint = static_cast<b2WheelJoint*>(wheel.GetJoint());
    ASSERT_NE(nullptr, wheelJoint);
    EXPECT_NEAR(0.0f, wheelJoint->GetLocalAxisA().x, 1e-6f);  // the default 90 degrees
    EXPECT_NEAR(1.0f, wheelJoint->GetLocalAxisA().y, 1e-6f);
    EXPECT_GT(wheelJoint->GetStiffness(), 0.0f);
    EXPECT_GT(wheelJoint->GetDamping(), 0.0f);

    SpringJoint2D& spring = AddJoint<SpringJoint2D>(wheelBody, "SpringJoint2D", &b);
    b2DistanceJoint* soft = static_cast<b2DistanceJoint*>(spring.GetJoint());
    ASSERT_NE(nullptr, soft);
    // The component stores a frequency and a damping ratio, while Box2D takes a stiffness that
    // also depends on the masses. Only the sign is checked for that reason.
    EXPECT_GT(soft->GetStiffness(), 0.0f);
    // Box2D applies the spring only when the minimum length is below the maximum; with equal
    // lengths the joint would be rigid.
    EXPECT_LT(soft->GetMinLength(), soft->GetMaxLength());
}

TEST_F(Joint2DTest, ADistanceJointIsRigidUnlessItKeepsOnlyTheMaximum)
{
    for (bool maxOnly : {false, true})
    {
        Rigidbody2D& anchor = FloatingBody("anchor", Vector3f(0, 0, 0));
        // A kinematic anchor is not pulled by the joint, so the measured distance changes only
        // through the bob.
        anchor.SetIsKinematic(true);
        Rigidbody2D& bob = FloatingBody("bob", Vector3f(2, 0, 0));
        DistanceJoint2D& joint = AddJoint<DistanceJoint2D>(bob, "DistanceJoint2D", &anchor);
        joint.SetDistance(2.0f);
        joint.SetMaxDistanceOnly(maxOnly);
        joint.Recreate();
        ASSERT_NE(nullptr, joint.GetJoint()) << maxOnly;

        // Pushes the bob inward. With steps of 0.02 seconds, ten steps at 5 units a second cover 1
        // unit: a joint that limits only the maximum lets the distance fall to about 1, a rigid
        // one holds it at 2.
        bob.GetBody()->SetLinearVelocity(b2Vec2(-5.0f, 0.0f));
        Step(10);
        if (maxOnly)
            EXPECT_LT(Distance(anchor, bob), 1.5f);
        else
            EXPECT_NEAR(2.0f, Distance(anchor, bob), 0.02f);

        // The velocity is set anew because a rigid joint has cancelled the first one. Pushed
        // outward, both kinds must stop at 2, and 30 steps leave the loose bob time to get back
        // there.
        bob.GetBody()->SetLinearVelocity(b2Vec2(5.0f, 0.0f));
        Step(30);
        EXPECT_NEAR(2.0f, Distance(anchor, bob), 0.05f) << maxOnly;
        DestroyObjectImmediateChecked(anchor.GetGameObject());
        DestroyObjectImmediateChecked(bob.GetGameObject());
        // The list still points to the two destroyed objects, so it is emptied before the next
        // pass and the teardown.
        m_GameObjects.clear();
    }
}

TEST_F(Joint2DTest, JointsThatCannotBeMadeStayWithoutALibraryJoint)
{
    Rigidbody2D& body = FloatingBody("Lonely", Vector3f(0, 0, 0));
    {
        LogCapture log;
        HingeJoint2D& self = AddJoint<HingeJoint2D>(body, "HingeJoint2D", &body);
        EXPECT_EQ(nullptr, self.GetJoint());
        // The count covers all of AddJoint: adding, connecting and rebuilding give one message
        // between them.
        ASSERT_EQ(1u, log.Count());
        EXPECT_EQ("Cannot create 2D joint on 'Lonely' as it connects to itself.", log.GetMessages()[0]);
    }
    {
        LogCapture log;
        // A wheel joint needs a connected body. Without one it stays unbuilt and logs nothing,
        // unlike the self-connection above.
        WheelJoint2D& wheel = AddJoint<WheelJoint2D>(body, "WheelJoint2D");
        EXPECT_EQ(nullptr, wheel.GetJoint());
        EXPECT_EQ(0u, log.Count());
    }
    Rigidbody2D& other = FloatingBody("other", Vector3f(1, 0, 0));
    other.GetGameObject()->Deactivate(0);
    HingeJoint2D& toInactive = AddJoint<HingeJoint2D>(body, "HingeJoint2D", &other);
    EXPECT_EQ(nullptr, toInactive.GetJoint());
    // An empty reference means the ground, so the hinge can be built although its former partner
    // is still inactive.
    toInactive.SetConnectedRigidbody(PPtr<Rigidbody2D>());
    toInactive.Recreate();
    EXPECT_NE(nullptr, toInactive.GetJoint());
    // Disabling removes the library joint at once, without waiting for a step.
    toInactive.SetEnabled(false);
    EXPECT_EQ(nullptr, toInactive.GetJoint());
}

TEST_F(Joint2DTest, AnchorsScaleWithTheirTransformsAtTheNextRebuild)
{
    Rigidbody2D& a = FloatingBody("a", Vector3f(0, 0, 0));
    Rigidbody2D& b = FloatingBody("b", Vector3f(4, 0, 0));
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(a, "HingeJoint2D", &b);
    hinge.SetAnchor(Vector2f(1.0f, 0.5f));
    hinge.SetConnectedAnchor(Vector2f(-1.0f, 0.0f));
    // Recreate is not called after the anchor setters, yet the joint read here already has the new
    // anchor.
    b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    ASSERT_NE(nullptr, joint);
    EXPECT_FLOAT_EQ(1.0f, joint->GetLocalAnchorA().x);

    // Each anchor is multiplied by the scale of its own object: (1, 0.5) by (2, 2) gives (2, 1),
    // and (-1, 0) by (3, 1) gives (-3, 0).
    TransformOf(a).SetLocalScale(Vector3f(2, 2, 1));
    TransformOf(b).SetLocalScale(Vector3f(3, 1, 1));
    // The scale changes rebuild the joint, so the pointer read before them must not be used any
    // more.
    joint = static_cast<b2RevoluteJoint*>(hinge.GetJoint());
    ASSERT_NE(nullptr, joint);
    EXPECT_FLOAT_EQ(2.0f, joint->GetLocalAnchorA().x);
    EXPECT_FLOAT_EQ(1.0f, joint->GetLocalAnchorA().y);
    EXPECT_FLOAT_EQ(-3.0f, joint->GetLocalAnchorB().x);
}

TEST_F(Joint2DTest, RebuildsKeepTheFirstReferenceAngleUntilTheJointIsDisabled)
{
    Rigidbody2D& a = FloatingBody("a", Vector3f(0, 0, 0));
    Rigidbody2D& b = FloatingBody("b", Vector3f(2, 0, 0));
    TransformOf(b).SetRotation(EulerToQuaternion(Vector3f(0, 0, 0.5f)));
    HingeJoint2D& hinge = AddJoint<HingeJoint2D>(a, "HingeJoint2D", &b);
    // The slider joins the same bodies in the opposite direction. The reference angle is the angle
    // of B minus that of A, so the hinge gets 0.5 - 0 and the slider 0 - 0.5.
    SliderJoint2D& slider = AddJoint<SliderJoint2D>(b, "SliderJoint2D", &a);
    ASSERT_NE(nullptr, hinge.GetJoint());
    EXPECT_NEAR(0.5f, static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), 1e-5f);
    EXPECT_NEAR(-0.5f, static_cast<b2PrismaticJoint*>(slider.GetJoint())->GetReferenceAngle(), 1e-5f);

    // Moving either end by script rebuilds both joints with the angles they were first built with.
    TransformOf(b).SetRotation(EulerToQuaternion(Vector3f(0, 0, 1.2f)));
    TransformOf(a).SetPosition(Vector3f(0, 1, 0));
    ASSERT_NE(nullptr, hinge.GetJoint());
    // The bodies now differ by 1.2 radians, but the joint keeps 0.5. Taking the current angle at
    // each rebuild would make the turned pose the new rest pose and shift the limits with it.
    EXPECT_NEAR(0.5f, static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), 1e-5f);
    EXPECT_NEAR(-0.5f, static_cast<b2PrismaticJoint*>(slider.GetJoint())->GetReferenceAngle(), 1e-5f);
    // Shows that the joint really follows the moved body and is not merely left as it was.
    EXPECT_NEAR(1.0f, static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetBodyA()->GetPosition().y, 1e-6f);

    // Disabling forgets the remembered angle, so enabling measures again and gets 1.2 - 0.
    hinge.SetEnabled(false);
    hinge.SetEnabled(true);
    ASSERT_NE(nullptr, hinge.GetJoint());
    EXPECT_NEAR(1.2f, static_cast<b2RevoluteJoint*>(hinge.GetJoint())->GetReferenceAngle(), 1e-5f);
}

TEST_F(Joint2DTest, DestroyingAnEndTakesTheLibraryJointAndRecreatingOnTheGroundBringsItBack)
{
    Rigidbody2D& a = FloatingBody("a", Vector3f(0, 0, 0));
    Rigidbody2D& b = FloatingBody("b", Vector3f(2, 0, 0));
    DistanceJoint2D& joint = AddJoint<DistanceJoint2D>(a, "DistanceJoint2D", &b);
    ASSERT_NE(nullptr, joint.GetJoint());
    // Box2D destroys the joints attached to a body together with the body. The component has to
    // drop its pointer then, or GetJoint would return freed memory.
    DestroyObjectImmediateChecked(&b);
    EXPECT_EQ(nullptr, joint.GetJoint());
    EXPECT_EQ(0, World().GetJointCount());
    // Nothing is rebuilt until this call. The reference to the destroyed body now counts as empty,
    // so the ground becomes end B.
    joint.Recreate();
    ASSERT_NE(nullptr, joint.GetJoint());
    EXPECT_EQ(GetPhysics2DGroundBody(), joint.GetJoint()->GetBodyB());
}

TEST_F(Joint2DTest, StoredValuesOutOfRangeAreRepaired)
{
    Rigidbody2D& body = FloatingBody("body", Vector3f(0, 0, 0));
    SpringJoint2D& spring = AddJoint<SpringJoint2D>(body, "SpringJoint2D");
    spring.SetDistance(0.0f);
    spring.SetFrequency(-1.0f);
    spring.SetDampingRatio(2.0f);
    // One bad component resets the whole anchor: the valid y of 1 is lost together with the NaN,
    // giving (0, 0).
    spring.SetAnchor(Vector2f(NAN, 1.0f));
    spring.CheckConsistency();
    // A zero length is raised to the smallest one allowed. The frequency is held at zero or above,
    // and the damping ratio of 2 is cut to 1.
    EXPECT_FLOAT_EQ(0.005f, spring.GetDistance());
    EXPECT_FLOAT_EQ(0.0f, spring.GetFrequency());
    EXPECT_FLOAT_EQ(1.0f, spring.GetDampingRatio());
    EXPECT_EQ(Vector2f(0, 0), spring.GetAnchor());

    SliderJoint2D& slider = AddJoint<SliderJoint2D>(body, "SliderJoint2D");
    JointTranslationLimits2D limits;
    limits.m_LowerTranslation = 3.0f;
    // The lower limit wins here: 3 and -2e7 become 3 and 3. They are not swapped as the reversed
    // angle limits of the hinge are.
    limits.m_UpperTranslation = -2e7f;
    slider.SetLimits(limits);
    JointMotor2D motor;
    // The speed is cut from 5e6 to 1000000, and the negative force is raised to 0.
    motor.m_MotorSpeed = 5e6f;
    motor.m_MaximumMotorForce = -1.0f;
    slider.SetMotor(motor);
    slider.CheckConsistency();
    EXPECT_FLOAT_EQ(3.0f, slider.GetLimits().m_LowerTranslation);
    EXPECT_FLOAT_EQ(3.0f, slider.GetLimits().m_UpperTranslation);
    EXPECT_FLOAT_EQ(1000000.0f, slider.GetMotor().m_MotorSpeed);
    EXPECT_FLOAT_EQ(0.0f, slider.GetMotor().m_MaximumMotorForce);
}

}  // namespace
