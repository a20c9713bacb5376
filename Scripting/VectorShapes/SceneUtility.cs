// Small scene operations the importer, the groups and the deformers share: destroying objects
// with their generated meshes, hierarchy walks, camera and screen questions, the even-odd point
// test and the tidying of control points of freshly imported shapes.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class SceneUtility
    {
        const string kMergedPoints = "Merged points near ";
        const string kRemovedDuplicate = "Removed the closing duplicate";
        const char kPathSeparator = '/';
        const float kDuplicateDistance = 0.0001f;

        /// Destroys at once the meshes that shapes under the object generated for themselves, then
        /// the object (at the end of the frame outside the editor). Meshes the kit did not make,
        /// such as shared model meshes, are left alone.
        public static void DestroyObjectWithMeshes(GameObject gameObject)
        {
            if (gameObject == null)
                return;
            foreach (MeshFilter filter in gameObject.GetComponentsInSubtree<MeshFilter>(true))
            {
                VectorShape shape = filter.GetComponent<VectorShape>();
                if (shape != null)
                    shape.DestroyOwnedMesh();
            }
            DestroyObject(gameObject);
        }

        public static void DestroyObject(Object target)
        {
            if (target == null)
                return;
            if (Application.isEditor)
                Object.DestroyImmediate(target);
            else
                Object.Destroy(target);
        }

        public static void SetActive(GameObject gameObject, bool active)
        {
            gameObject.SetActive(active);
        }

        /// Each listed object alone, not a walk of its children; missing objects are skipped.
        public static void SetActiveAll(IEnumerable<GameObject> objects, bool active)
        {
            if (objects == null)
                return;
            using (IEnumerator<GameObject> each = objects.GetEnumerator())
            {
                while (each.MoveNext())
                {
                    if (each.Current != null)
                        each.Current.SetActive(active);
                }
            }
        }

        /// The names from the root down to the object, joined by '/'.
        public static string GetHierarchyPath(Transform transform)
        {
            var names = new List<string>();
            for (Transform at = transform; at != null; at = at.parent)
                names.Add(at.gameObject.name);
            names.Reverse();
            return string.Join(kPathSeparator.ToString(), names.ToArray());
        }

        public static GameObject FindChild(GameObject gameObject, string name)
        {
            Transform own = gameObject.transform;
            for (int i = 0; i < own.childCount; ++i)
            {
                Transform child = own.GetChild(i);
                if (string.Equals(child.gameObject.name, name, System.StringComparison.Ordinal))
                    return child.gameObject;
            }
            return null;
        }

        /// The shape group of the object or of its nearest ancestor that has one; null at the root.
        public static ShapeGroup FindGroupInParents(GameObject gameObject)
        {
            Transform current = gameObject != null ? gameObject.transform : null;
            while (current != null)
            {
                ShapeGroup group = current.GetComponent<ShapeGroup>();
                if (group != null)
                    return group;
                current = current.parent;
            }
            return null;
        }

        public static string[] GetCameraNames()
        {
            Camera[] cameras = Camera.allCameras;
            var names = new string[cameras.Length];
            for (int i = 0; i < cameras.Length; ++i)
                names[i] = cameras[i].name;
            return names;
        }

        public static float GetCameraWorldArea(Camera camera)
        {
            Vector3 p0 = camera.ScreenToWorldPoint(new Vector3(0f, 0f, camera.nearClipPlane));
            Vector3 p1 = camera.ScreenToWorldPoint(new Vector3(camera.pixelWidth, camera.pixelHeight, camera.nearClipPlane));
            return (p1.x - p0.x) * (p1.y - p0.y);
        }

        /// The screen size; this build never runs inside an editor host.
        public static Vector2 GetGameViewSize()
        {
            return new Vector2(Screen.width, Screen.height);
        }

        /// Even-odd crossing test over the closed polygon.
        public static bool IsPointInPolygon(Vector2[] polygon, float x, float y)
        {
            bool inside = false;
            int n = polygon.Length;
            for (int i = 0, j = n - 1; i < n; j = i++)
            {
                Vector2 a = polygon[i];
                Vector2 b = polygon[j];
                if ((a.y < y && b.y >= y) || (b.y < y && a.y >= y))
                {
                    float crossX = a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x);
                    if (crossX < x)
                        inside = !inside;
                }
            }
            return inside;
        }

        /// Joins point current with point previous (the last one for current 0) when they lie at
        /// most maxDistance apart: current survives with previous's incoming handle.
        public static bool MergeCoincidentPoints(IVectorShape shape, int previous, int current, float maxDistance, bool log)
        {
            if (current == 0)
                previous = shape.GetPointCount() - 1;
            Vector3 previousPosition = shape.GetPointWorldPosition(previous);
            float d = (previousPosition - shape.GetPointWorldPosition(current)).magnitude;
            if (!(maxDistance >= d))
                return false;
            if (log)
                Debug.Log(kMergedPoints + previousPosition);
            shape.SetNatural(current, false);
            shape.SetInCtrlWorldPosition(current, shape.GetInCtrlWorldPosition(previous));
            shape.RemovePoint(previous);
            return true;
        }

        /// Removes a last point that repeats the first; the first takes its incoming handle.
        public static bool RemoveClosingDuplicate(IVectorShape shape, bool log)
        {
            int n = shape.GetPointCount();
            if (n <= 2)
                return false;
            if (!((shape.GetPointWorldPosition(n - 1) - shape.GetPointWorldPosition(0)).magnitude < kDuplicateDistance))
                return false;
            if (log)
                Debug.Log(kRemovedDuplicate);
            shape.SetInCtrlWorldPosition(0, shape.GetInCtrlWorldPosition(n - 1));
            shape.RemovePoint(n - 1);
            return true;
        }
    }
}
