// Planes from a normal and a point and their ray test (parallel, away, from the plane, towards
// it), and layer masks converted to and from int.
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class PlaneLayerMaskTests
    {
        [Test]
        public void APlaneNormalisesItsNormalAndKeepsThePointOnIt()
        {
            Plane plane = new Plane(new Vector3(0f, 2f, 0f), new Vector3(0f, 3f, 0f));
            Assert.AreEqual(new Vector3(0f, 1f, 0f), plane.normal);
            Assert.AreEqual(-3f, plane.distance);
        }

        [Test]
        public void RaycastAnswersOnlyForAPlaneInFrontOfTheRay()
        {
            Plane plane = new Plane(new Vector3(0f, 1f, 0f), new Vector3(0f, 3f, 0f));
            var cases = new[] {
                new { ray = new Ray(Vector3.zero, new Vector3(1f, 0f, 0f)), hit = false, enter = 0f },
                new { ray = new Ray(Vector3.zero, new Vector3(0f, -1f, 0f)), hit = false, enter = -3f },
                new { ray = new Ray(new Vector3(0f, 3f, 0f), new Vector3(0f, 1f, 0f)), hit = false, enter = 0f },
                new { ray = new Ray(Vector3.zero, new Vector3(0f, 1f, 0f)), hit = true, enter = 3f },
            };
            foreach (var testCase in cases)
            {
                float enter;
                Assert.AreEqual(testCase.hit, plane.Raycast(testCase.ray, out enter), testCase.ray.ToString());
                Assert.AreEqual(testCase.enter, enter, testCase.ray.ToString());
            }
        }

        [Test]
        public void ALayerMaskRoundTripsThroughInt()
        {
            LayerMask mask = 5;
            int back = mask;
            Assert.AreEqual(5, back);
            Assert.AreEqual(5, mask.value);
        }
    }
}
