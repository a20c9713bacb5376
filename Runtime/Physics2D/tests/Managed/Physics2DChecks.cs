// Scripts that reach 2D physics through its bindings on the scene a test built: the ray
// intersection into arrays of several lengths, the collider properties and polygon paths, and
// the errors of bad paths and destroyed colliders. Each check answers "" or what failed.
using System;
using OrvelEngine;

namespace Physics2DTestScripts
{
    public static class Physics2DChecks
    {
        static string s_Failures;

        static void Expect(bool condition, string what)
        {
            if (!condition)
                s_Failures += what + "; ";
        }

        static bool Near(float a, float b) { return Math.Abs(a - b) < 1e-4f; }

        /// Three colliders stacked at depths 1, 2 and 3 under (0, 0), the camera at z = 0 looking
        /// along +z over a distance of 10.
        public static string RayIntersectionFillsTheArrays(Collider2D one, Collider2D two, Collider2D three)
        {
            s_Failures = "";
            Ray ray = new Ray(new Vector3(0f, 0f, 0f), new Vector3(0f, 0f, 1f));
            RaycastHit2D[] all = new RaycastHit2D[5];
            int count = Physics2D.GetRayIntersectionNonAlloc(ray, all, 10f, -1);
            Expect(count == 3, "count " + count);
            Collider2D[] expected = { one, two, three };
            for (int i = 0; i < 3 && i < count; ++i)
            {
                Expect(object.ReferenceEquals(all[i].collider, expected[i]), "hit " + i + " is " + all[i].collider);
                Expect(Near(all[i].distance, 0.1f * (i + 1)) && Near(all[i].fraction, 0.1f * (i + 1)),
                       "hit " + i + " distance " + all[i].distance + " fraction " + all[i].fraction);
            }
            Expect(all[3].collider == null, "the elements past the hits stay empty");
            Expect(object.ReferenceEquals(all[0].rigidbody, one.attachedRigidbody), "the hit's rigidbody");

            RaycastHit2D[] nearest = new RaycastHit2D[1];
            Expect(Physics2D.GetRayIntersectionNonAlloc(ray, nearest, 10f, -1) == 1, "one element holds one hit");
            Expect(object.ReferenceEquals(nearest[0].collider, one), "the one element gets the nearest hit");
            Expect(Physics2D.GetRayIntersectionNonAlloc(ray, new RaycastHit2D[0], 10f, -1) == 0, "no element, no hit");
            Expect(Physics2D.GetRayIntersectionNonAlloc(ray, null, 10f, -1) == 0, "a null array, no hit");
            Expect(Physics2D.GetRayIntersectionNonAlloc(ray, all, 10f, 0) == 0, "mask 0 hits nothing");
            Ray flat = new Ray(new Vector3(-5f, 0f, 1f), new Vector3(1f, 0f, 0f));
            Expect(Physics2D.GetRayIntersectionNonAlloc(flat, all, 10f, -1) == 0, "a ray in the plane hits nothing");
            return s_Failures;
        }

        public static string ColliderProperties(Collider2D onBody, Collider2D onGround, Rigidbody2D body,
                                                PhysicsMaterial2D material)
        {
            s_Failures = "";
            Expect(object.ReferenceEquals(onBody.attachedRigidbody, body), "the body's collider rides on it");
            Expect(onGround.attachedRigidbody == null, "a ground collider has no rigidbody");
            onGround.isTrigger = true;
            onBody.sharedMaterial = material;
            onGround.sharedMaterial = null;
            return s_Failures;
        }

        public static string PolygonPaths(PolygonCollider2D polygon)
        {
            s_Failures = "";
            Vector2[] triangle = { new Vector2(0f, 0f), new Vector2(4f, 0f), new Vector2(0f, 4f) };
            polygon.SetPath(0, triangle);
            try
            {
                polygon.SetPath(-1, triangle);
                Expect(false, "a negative index throws");
            }
            catch (ArgumentException e)
            {
                Expect(e.Message == "Path -1 does not exist; negative path index is invalid.", "message " + e.Message);
            }
            polygon.SetPath(1, triangle);
            return s_Failures;
        }

        public static string DestroyedColliderRaises(Collider2D collider, PolygonCollider2D polygon)
        {
            s_Failures = "";
            Expect(Raises(() => { collider.isTrigger = true; }), "isTrigger");
            Expect(Raises(() => { Rigidbody2D body = collider.attachedRigidbody; }), "attachedRigidbody");
            Expect(Raises(() => { collider.sharedMaterial = null; }), "sharedMaterial");
            Expect(Raises(() => { polygon.SetPath(-1, null); }), "SetPath raises before checking the index");
            return s_Failures;
        }

        static bool Raises(Action action)
        {
            try
            {
                action();
            }
            catch (NullReferenceException e)
            {
                return e.Message == "";
            }
            return false;
        }
    }
}
