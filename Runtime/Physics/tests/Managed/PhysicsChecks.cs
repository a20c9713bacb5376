// Scripts that cast rays at the colliders a test built: a ray through a pixel of a camera with a
// known pose and field of view, layer masks, zero directions, triggers, disabled colliders, the
// collider's own raycast, the sphere's and capsule's properties and destroyed colliders. Each
// check answers "" or what failed.
using System;
using OrvelEngine;

namespace PhysicsTestScripts
{
    public static class PhysicsChecks
    {
        static string s_Failures;

        static void Expect(bool condition, string what)
        {
            if (!condition)
                s_Failures += what + "; ";
        }

        // A camera at (0, 0, -10) looking along +z with a vertical field of view of 60 degrees
        // on a 200 x 100 pixel screen: the ray through a pixel, as the camera's inverse
        // projection gives it.
        static Ray CameraRay(float pixelX, float pixelY)
        {
            const float width = 200f, height = 100f;
            float tanHalf = (float)Math.Tan(30.0 * Math.PI / 180.0);
            float ndcX = pixelX / width * 2f - 1f, ndcY = pixelY / height * 2f - 1f;
            Vector3 direction = new Vector3(ndcX * tanHalf * (width / height), ndcY * tanHalf, 1f);
            return new Ray(new Vector3(0f, 0f, -10f), direction);
        }

        public static string CameraRayHitsTheBoxes(BoxCollider front, BoxCollider back, int backLayer)
        {
            s_Failures = "";
            Ray centre = CameraRay(100f, 50f);
            RaycastHit hit;
            Expect(Physics.Raycast(centre, out hit), "centre ray hits");
            Expect(object.ReferenceEquals(hit.collider, front), "closest hit is the front box");
            Expect(Math.Abs(hit.distance - 9.5f) < 1e-4f, "distance " + hit.distance);
            Expect(Math.Abs(hit.point.z + 0.5f) < 1e-4f, "point " + hit.point.z);
            Expect(Math.Abs(hit.normal.z + 1f) < 1e-4f, "normal " + hit.normal.z);
            Expect(hit.transform == front.transform, "hit transform");
            Expect(!Physics.Raycast(CameraRay(0f, 0f)), "corner ray misses");

            RaycastHit[] all = Physics.RaycastAll(centre);
            Expect(all.Length == 2, "RaycastAll count " + all.Length);
            if (all.Length == 2)
            {
                Expect(object.ReferenceEquals(all[0].collider, front) && object.ReferenceEquals(all[1].collider, back),
                       "RaycastAll colliders");
                Expect(all[1].distance > all[0].distance, "RaycastAll distances");
            }
            Expect(Physics.RaycastAll(centre, float.PositiveInfinity, 0).Length == 0, "mask 0 hits nothing");
            RaycastHit[] masked = Physics.RaycastAll(centre, float.PositiveInfinity, 1 << backLayer);
            Expect(masked.Length == 1 && object.ReferenceEquals(masked[0].collider, back), "layer mask selects the back box");
            Expect(Physics.Raycast(centre, out hit, float.PositiveInfinity, 1 << backLayer) &&
                   object.ReferenceEquals(hit.collider, back), "masked closest hit");
            Expect(!Physics.Raycast(centre, 5f), "too short");

            Expect(!Physics.Raycast(Vector3.zero, Vector3.zero, out hit), "zero direction gives no hit");
            Expect(hit.collider == null, "zero direction clears the hit's collider");
            Expect(Physics.RaycastAll(Vector3.zero, Vector3.zero).Length == 0, "zero direction gives an empty array");
            return s_Failures;
        }

        public static string TriggersAndDisabledColliders(BoxCollider front, BoxCollider back)
        {
            s_Failures = "";
            Ray centre = CameraRay(100f, 50f);
            RaycastHit hit;
            front.isTrigger = true;
            Expect(Physics.Raycast(centre, out hit) && object.ReferenceEquals(hit.collider, back),
                   "the trigger in front is skipped");
            front.isTrigger = false;
            Expect(Physics.Raycast(centre, out hit) && object.ReferenceEquals(hit.collider, front), "solid again");

            front.enabled = false;
            Expect(!front.enabled, "enabled reads back");
            Expect(Physics.Raycast(centre, out hit) && object.ReferenceEquals(hit.collider, back),
                   "the disabled box is not hit");
            Expect(!front.Raycast(centre, out hit, 100f), "a disabled collider's own raycast misses");
            front.enabled = true;
            Expect(Physics.Raycast(centre, out hit) && object.ReferenceEquals(hit.collider, front), "enabled again");
            return s_Failures;
        }

        public static string ColliderPropertiesAndOwnRaycast(BoxCollider box)
        {
            s_Failures = "";
            box.size = new Vector3(2f, 4f, 6f);
            box.center = new Vector3(0f, 1f, 0f);
            Expect(box.size == new Vector3(2f, 4f, 6f), "size reads back");
            Expect(box.center == new Vector3(0f, 1f, 0f), "center reads back");
            Bounds bounds = box.bounds;
            Expect(Math.Abs(bounds.extents.z - 3f) < 1e-4f && Math.Abs(bounds.center.y - 1f) < 1e-4f, "bounds");
            RaycastHit hit;
            Expect(box.Raycast(CameraRay(100f, 50f), out hit, 100f), "own raycast hits");
            Expect(object.ReferenceEquals(hit.collider, box), "own raycast reports the very collider");
            Expect(Math.Abs(hit.distance - 7f) < 1e-4f, "own raycast distance " + hit.distance);
            box.sharedMaterial = null;
            box.material = null;
            return s_Failures;
        }

        public static string DestroyedColliderRaises(BoxCollider destroyed)
        {
            s_Failures = "";
            Action[] calls = {
                () => { var s = destroyed.size; }, () => destroyed.size = Vector3.one,
                () => { var c = destroyed.center; }, () => destroyed.center = Vector3.one,
                () => { var e = destroyed.enabled; }, () => destroyed.enabled = false,
                () => destroyed.isTrigger = true, () => destroyed.sharedMaterial = null, () => destroyed.material = null,
                () => { var b = destroyed.bounds; },
                () => { RaycastHit hit; destroyed.Raycast(new Ray(Vector3.zero, Vector3.forward), out hit, 1f); },
            };
            ExpectEveryCallRaisesTheEmptyNullReference(calls);
            return s_Failures;
        }

        static void ExpectEveryCallRaisesTheEmptyNullReference(Action[] calls)
        {
            int raised = 0;
            foreach (Action call in calls)
            {
                try
                {
                    call();
                }
                catch (NullReferenceException e)
                {
                    if (e.Message == "")
                        ++raised;
                }
            }
            Expect(raised == calls.Length, "raised " + raised + " of " + calls.Length);
        }

        static bool Near(float a, float b)
        {
            return Math.Abs(a - b) < 1e-4f;
        }

        /// The sphere sits at (10, 0, 0) and the capsule at (20, 0, 0), both unscaled.
        public static string SphereAndCapsuleProperties(SphereCollider sphere, CapsuleCollider capsule)
        {
            s_Failures = "";
            sphere.radius = 2f;
            sphere.center = new Vector3(0f, 1f, 0f);
            Expect(sphere.radius == 2f, "sphere radius reads back");
            Expect(sphere.center == new Vector3(0f, 1f, 0f), "sphere center reads back");
            RaycastHit hit;
            Expect(Physics.Raycast(new Ray(new Vector3(10f, 1f, -10f), Vector3.forward), out hit) &&
                   object.ReferenceEquals(hit.collider, sphere), "a ray hits the sphere");
            Expect(Near(hit.distance, 8f), "at its new radius: " + hit.distance);

            capsule.radius = 0.25f;
            capsule.height = 3f;
            capsule.direction = 0;
            capsule.center = new Vector3(0f, 0f, 1f);
            Expect(capsule.radius == 0.25f && capsule.height == 3f && capsule.direction == 0, "capsule values read back");
            Expect(capsule.center == new Vector3(0f, 0f, 1f), "capsule center reads back");
            Bounds bounds = capsule.bounds;
            Expect(Near(bounds.center.x, 20f) && Near(bounds.center.z, 1f), "capsule bounds centre " + bounds.center);
            Expect(Near(bounds.extents.x, 1.5f) && Near(bounds.extents.y, 0.25f), "capsule lies along x " + bounds.extents);
            Expect(capsule.Raycast(new Ray(new Vector3(18.9f, 0f, -10f), Vector3.forward), out hit, 100f) &&
                   object.ReferenceEquals(hit.collider, capsule), "the capsule's cap is hit");
            Expect(!capsule.Raycast(new Ray(new Vector3(18.4f, 0f, -10f), Vector3.forward), out hit, 100f),
                   "and missed beyond it");
            return s_Failures;
        }

        public static string DestroyedSphereAndCapsuleRaise(SphereCollider sphere, CapsuleCollider capsule)
        {
            s_Failures = "";
            Action[] calls = {
                () => { var c = sphere.center; }, () => sphere.center = Vector3.one,
                () => { var r = sphere.radius; }, () => sphere.radius = 1f,
                () => { var c = capsule.center; }, () => capsule.center = Vector3.one,
                () => { var r = capsule.radius; }, () => capsule.radius = 1f,
                () => { var h = capsule.height; }, () => capsule.height = 1f,
                () => { var d = capsule.direction; }, () => capsule.direction = 2,
            };
            ExpectEveryCallRaisesTheEmptyNullReference(calls);
            return s_Failures;
        }

        /// The body sits above the ground at rest, its own collider on its game object.
        public static string RigidbodyProperties(Rigidbody body, Collider collider, Collider ground)
        {
            s_Failures = "";
            Expect(object.ReferenceEquals(collider.attachedRigidbody, body), "the collider names its body");
            Expect(ground.attachedRigidbody == null, "a static collider names none");
            body.useGravity = false;
            body.isKinematic = true;
            RaycastHit hit;
            Expect(Physics.Raycast(new Ray(body.transform.position + new Vector3(0f, 0f, -10f), Vector3.forward), out hit) &&
                   object.ReferenceEquals(hit.rigidbody, body), "a hit names the body");
            Expect(Physics.Raycast(new Ray(new Vector3(0f, -0.5f, -10f), Vector3.forward), out hit) && hit.rigidbody == null,
                   "a hit on the ground names no body");
            return s_Failures;
        }

        /// The collider rides on a body and is hit by a ray along +z through its position.
        public static string ADestroyedColliderNamesNoBody(Collider destroyed)
        {
            s_Failures = "";
            RaycastHit hit;
            Expect(Physics.Raycast(new Ray(destroyed.transform.position + new Vector3(0f, 0f, -10f), Vector3.forward), out hit) &&
                   hit.rigidbody != null, "the hit names the body first");
            OrvelEngine.Object.DestroyImmediate(destroyed);
            Expect(hit.rigidbody == null, "a hit on a destroyed collider names no body");
            int raised = 0;
            try { var b = destroyed.attachedRigidbody; } catch (NullReferenceException e) { if (e.Message == "") ++raised; }
            Expect(raised == 1, "attachedRigidbody of a destroyed collider raises");
            return s_Failures;
        }

        public static string DestroyedRigidbodyRaises(Rigidbody destroyed)
        {
            s_Failures = "";
            Action[] calls = { () => destroyed.useGravity = true, () => destroyed.isKinematic = true };
            ExpectEveryCallRaisesTheEmptyNullReference(calls);
            return s_Failures;
        }
    }
}
