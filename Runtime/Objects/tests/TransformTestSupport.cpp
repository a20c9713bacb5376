// The Transform test fixture and its comparisons.
#include "Runtime/Objects/tests/TransformTestSupport.h"

#include <cmath>

#include "Runtime/Objects/EngineMessages.h"

// Builds the transforms that the Transform tests work on and compares results within a tolerance.
// A new transform is reset first and parented afterwards with option 0, so its local values stay
// at the defaults. The handler registered here feeds the delivery list of the base fixture, which
// ChangeFlagsSeenBy then filters by receiver and message.
void TransformTest::RegisterHandlers()
{
    GetMessageRegistry()->RegisterHandler(kRecordingComponentA, kOnTransformChanged, RecordMessage,
                                          kMessageParameterInt);
}

Transform* TransformTest::NewObjectWithTransform(const char* name, Transform* parent)
{
    GameObject* gameObject = NewGameObject(name);
    Transform* transform = static_cast<Transform*>(AddNewComponent(*gameObject, Transform::kClassID));
    transform->Reset();
    if (parent != nullptr)
    {
        EXPECT_TRUE(transform->SetParent(parent, 0));
    }
    return transform;
}

Transform* TransformTest::NewActiveObjectWithTransform(const char* name, Transform* parent)
{
    Transform* transform = NewObjectWithTransform(name, parent);
    // Activated after parenting, so the object already has its place in the hierarchy when it
    // becomes active.
    transform->GetGameObject()->Activate();
    return transform;
}

Transform* TransformTest::NewDetachedTransform()
{
    Transform* transform =
        static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    transform->Reset();
    return transform;
}

std::vector<int> TransformTest::ChangeFlagsSeenBy(const Object* receiver) const
{
    std::vector<int> flags;
    // Other messages may reach the same receiver, so the message ID is checked before data is read
    // as change flags.
    for (const Delivery& delivery : Deliveries())
        if (delivery.receiver == receiver && delivery.messageID == kOnTransformChanged.GetMessageID())
            flags.push_back(int(delivery.data));
    return flags;
}

void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectSameRotation(const Quaternionf& actual, const Quaternionf& expected, float tolerance)
{
    // A quaternion and its negation describe the same rotation. For unit quaternions their dot
    // product is -1, and the absolute value turns that into the expected 1.
    EXPECT_NEAR(std::fabs(Dot(actual, expected)), 1.0f, tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ") vs (" << expected.x
        << ", " << expected.y << ", " << expected.z << ", " << expected.w << ")";
}

void ExpectNear(const Matrix4x4f& actual, const Matrix4x4f& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}
