// Descriptor validity: each rule refuses the descriptor (and creation yields null) while its
// boundary value is accepted.
#include <cmath>
#include <functional>

#include "Platform/PhysX/tests/KitTestSupport.h"

namespace {

// Edits one descriptor at a time and checks whether isValid accepts it, with pairs of values on
// both sides of several limits. The box cases and the actor test also carry the descriptor through
// to the scene, where a refusal must give null and add no actor. The sphere, capsule, plane, mesh
// and wheel checks need no SDK and look at isValid alone. Cases are held in tables as a name, an
// edit and the expected answer, so a new rule needs just another row.
const float kNaN = std::nanf("");

// The edit is applied to a fresh box of size (1, 1, 1), so the expected answer depends on that
// change alone.
struct DescCase {
    const char* name;
    std::function<void(NxBoxShapeDesc&)> edit;
    bool valid;
};

}  // namespace

TEST_F(KitTest, ShapeDescriptorRulesDecideWhetherAShapeIsCreated)
{
    // NaN fails every ordered comparison, so a plain test for negative sizes would let it through;
    // NaN and infinity therefore have cases of their own. For skin width, -1 is accepted although
    // -2 is not, so the rule is not simply a ban on negative values.
    const DescCase cases[] = {
        {"defaults with a size", [](NxBoxShapeDesc&) {}, true},
        {"zero thickness", [](NxBoxShapeDesc& d) { d.dimensions.z = 0.0f; }, true},
        {"negative dimension", [](NxBoxShapeDesc& d) { d.dimensions.x = -0.001f; }, false},
        {"NaN dimension", [](NxBoxShapeDesc& d) { d.dimensions.y = kNaN; }, false},
        {"infinite dimension", [](NxBoxShapeDesc& d) { d.dimensions.y = INFINITY; }, false},
        {"non-finite pose", [](NxBoxShapeDesc& d) { d.localPose.position.x = INFINITY; }, false},
        {"NaN rotation", [](NxBoxShapeDesc& d) { d.localPose.rotation[4] = kNaN; }, false},
        {"group 31", [](NxBoxShapeDesc& d) { d.group = 31; }, true},
        {"group 32", [](NxBoxShapeDesc& d) { d.group = 32; }, false},
        {"shape type 10", [](NxBoxShapeDesc& d) { d.type = NxShapeType(10); }, false},
        {"another shape's type", [](NxBoxShapeDesc& d) { d.type = NX_SHAPE_SPHERE; }, false},
        {"material 0xFFFE", [](NxBoxShapeDesc& d) { d.materialIndex = 0xFFFE; }, true},
        {"material 0xFFFF", [](NxBoxShapeDesc& d) { d.materialIndex = 0xFFFF; }, false},
        {"skin width -1", [](NxBoxShapeDesc& d) { d.skinWidth = -1.0f; }, true},
        {"skin width 0", [](NxBoxShapeDesc& d) { d.skinWidth = 0.0f; }, true},
        {"skin width -2", [](NxBoxShapeDesc& d) { d.skinWidth = -2.0f; }, false},
    };
    for (const DescCase& c : cases) {
        SCOPED_TRACE(c.name);
        NxBoxShapeDesc desc;
        desc.dimensions = Vector3f(1, 1, 1);
        c.edit(desc);
        EXPECT_EQ(desc.isValid(), c.valid);
        // Accepted shapes stay in the scene and the count grows from case to case, so it is
        // compared with its value just before the creation.
        size_t actorsBefore = scene->getNbActors();
        EXPECT_EQ(AddStatic(desc) != nullptr, c.valid);
        EXPECT_EQ(scene->getNbActors(), actorsBefore + (c.valid ? 1 : 0));
    }
}

TEST(ShapeDescValidation, PrimitiveDimensionsAndMeshData)
{
    NxSphereShapeDesc sphere;
    sphere.radius = 0.0f;
    EXPECT_TRUE(sphere.isValid());
    sphere.radius = -1.0f;
    EXPECT_FALSE(sphere.isValid());

    NxCapsuleShapeDesc capsule;
    // The radius keeps its default here, so this also requires the default to be valid.
    capsule.height = 0.0f;
    EXPECT_TRUE(capsule.isValid());
    capsule.radius = kNaN;
    EXPECT_FALSE(capsule.isValid());

    NxPlaneShapeDesc plane;
    // A zero vector gives the plane no direction.
    plane.normal = Vector3f();
    EXPECT_FALSE(plane.isValid());

    NxTriangleMeshShapeDesc mesh;
    EXPECT_FALSE(mesh.isValid());  // no mesh data
    NxConvexShapeDesc convex;
    EXPECT_FALSE(convex.isValid());
}

TEST(ShapeDescValidation, WheelNeedsAPositiveRadiusAndMassAndTireCurvesInOrder)
{
    struct WheelCase {
        const char* name;
        std::function<void(NxWheelShapeDesc&)> edit;
        bool valid;
    };
    // The equal-slip case sets the extremum slip to 2 and relies on the default asymptote slip
    // being 2 as well; a larger default would make that row valid. The curve edits are spread over
    // both the longitudinal and the lateral function, so both must be checked.
    const WheelCase cases[] = {
        {"defaults", [](NxWheelShapeDesc&) {}, true},
        {"the reset curve", [](NxWheelShapeDesc& d) { d.longitudalTireForceFunction = {1, 20000, 2, 10000, 1}; }, true},
        {"extremum slip above asymptote slip",
         [](NxWheelShapeDesc& d) { d.longitudalTireForceFunction.extremumSlip = 2, d.longitudalTireForceFunction.asymptoteSlip = 1; },
         false},
        {"extremum slip equal to asymptote slip", [](NxWheelShapeDesc& d) { d.lateralTireForceFunction.extremumSlip = 2; },
         false},
        {"extremum slip 0", [](NxWheelShapeDesc& d) { d.lateralTireForceFunction.extremumSlip = 0; }, false},
        {"asymptote value 0", [](NxWheelShapeDesc& d) { d.lateralTireForceFunction.asymptoteValue = 0; }, false},
        {"stiffness 0", [](NxWheelShapeDesc& d) { d.lateralTireForceFunction.stiffnessFactor = 0; }, true},
        {"stiffness negative", [](NxWheelShapeDesc& d) { d.lateralTireForceFunction.stiffnessFactor = -1; }, false},
        {"radius 0", [](NxWheelShapeDesc& d) { d.radius = 0; }, false},
        {"inverse mass 0", [](NxWheelShapeDesc& d) { d.inverseWheelMass = 0; }, false},
        {"suspension travel 0", [](NxWheelShapeDesc& d) { d.suspensionTravel = 0; }, true},
        {"suspension travel negative", [](NxWheelShapeDesc& d) { d.suspensionTravel = -0.1f; }, false},
    };
    for (const WheelCase& c : cases) {
        SCOPED_TRACE(c.name);
        NxWheelShapeDesc desc;
        c.edit(desc);
        EXPECT_EQ(desc.isValid(), c.valid);
    }
}

TEST_F(KitTest, ActorsRefuseInvalidBodiesAndPlanesOnBodies)
{
    NxBodyDesc body;
    body.mass = 1.0f;
    NxActorDesc desc;
    desc.body = &body;
    NxActor* dynamic = scene->createActor(desc);
    ASSERT_NE(dynamic, nullptr);
    EXPECT_TRUE(dynamic->isDynamic());

    NxPlaneShapeDesc plane;
    // A plane is refused on an actor with a body both when added later and when listed in the
    // actor's descriptor, so both paths are tried.
    EXPECT_EQ(dynamic->createShape(plane), nullptr);
    desc.shapes.push_back(&plane);
    EXPECT_EQ(scene->createActor(desc), nullptr);

    NxBodyDesc badBody;
    // This descriptor differs from the first accepted one in its mass alone, so the negative mass
    // is what gets it refused.
    badBody.mass = -1.0f;
    NxActorDesc badDesc;
    badDesc.body = &badBody;
    EXPECT_EQ(scene->createActor(badDesc), nullptr);
    // The one actor is the first; the two refused creations left nothing in the scene.
    EXPECT_EQ(scene->getNbActors(), 1u);
    EXPECT_FALSE(output.errors.empty());
}
