// Managed halves of the scene-graph binding tests: scripts that build and walk a scene through
// the engine API. Each check returns "" when it holds, else what went wrong.
using System;
using System.Collections;
using OrvelEngine;
using Object = OrvelEngine.Object;

namespace MonoTestFixtures
{
    public static class SceneGraphChecks
    {
        static string s_Failures;

        static void Expect(bool condition, string what)
        {
            if (!condition)
                s_Failures += what + "; ";
        }

        // The message of the exception of type T the action throws, or a failure.
        static void ExpectThrows<T>(Action action, string message, string what) where T : Exception
        {
            try
            {
                action();
                s_Failures += what + ": nothing thrown; ";
            }
            catch (T exception)
            {
                if (exception.Message != message)
                    s_Failures += what + ": message '" + exception.Message + "'; ";
            }
            catch (Exception other)
            {
                s_Failures += what + ": threw " + other.GetType().Name + " '" + other.Message + "'; ";
            }
        }

        static string Finish()
        {
            string failures = s_Failures;
            s_Failures = "";
            return failures ?? "";
        }

        public static string DestroyedObjectActsAsNull()
        {
            s_Failures = "";
            GameObject go = new GameObject("Doomed");
            int id = go.GetInstanceID();
            Expect(id != 0 && go.name == "Doomed", "live object");
            Expect(go.ToString() == "Doomed (OrvelEngine.GameObject)", "ToString " + go.ToString());
            Expect(!go.Equals("text"), "a live object does not equal a string");
            Object.DestroyImmediate(go);
            Expect(go == null, "== null");
            Expect(!(go != null), "!= null");
            Expect(!go, "converts to false");
            Expect(go.Equals(null), "Equals(null)");
            Expect(go.Equals("text"), "Equals of a non-object answers as null");
            Expect((object)go != null, "the reference stays");
            Expect(go.GetInstanceID() == id, "keeps its instance ID");
            Expect(go.ToString() == "null", "ToString of a destroyed object");
            ExpectThrows<NullReferenceException>(() => { string unused = go.name; }, "", "name");
            ExpectThrows<NullReferenceException>(() => go.SetActive(true), "", "SetActive");
            ExpectThrows<NullReferenceException>(() => { int unused = go.layer; }, "", "layer");
            Object.Destroy(null);
            Object.Destroy(go);
            Object.DestroyImmediate(null);
            Object.DestroyImmediate(go);
            return Finish();
        }

        public static string InstantiateCopiesTheWholeGameObject()
        {
            s_Failures = "";
            GameObject source = new GameObject("Crate");
            GameObject child = new GameObject("Lid");
            child.transform.parent = source.transform;
            Expect(object.ReferenceEquals(source.transform, source.transform), "one wrapper per object");
            Object copy = Object.Instantiate(source.transform);
            Transform clone = copy as Transform;
            Expect(clone != null, "the clone of a component is that component");
            if (clone != null)
            {
                Expect(clone.gameObject.name == "Crate(Clone)", "clone name " + clone.gameObject.name);
                Expect(clone.gameObject != source, "a new game object");
                Expect(clone.childCount == 1 && clone.GetChild(0).name == "Lid", "children copied");
            }
            Vector3 at = new Vector3(1f, 2f, 3f);
            GameObject placed = (GameObject)Object.Instantiate(source, at, Quaternion.Euler(0f, 90f, 0f));
            Expect(placed.transform.position == at, "placed at the position");
            Expect(Quaternion.Angle(placed.transform.rotation, Quaternion.Euler(0f, 90f, 0f)) < 0.01f, "placed rotation");
            ExpectThrows<ArgumentException>(() => Object.Instantiate(null), "The object you want to instantiate is null.",
                                            "Instantiate(null)");
            GameObject gone = new GameObject("Gone");
            Object.DestroyImmediate(gone);
            ExpectThrows<NullReferenceException>(() => Object.Instantiate(gone), "", "Instantiate(destroyed)");
            return Finish();
        }

        public static string TagsAndLayers()
        {
            s_Failures = "";
            GameObject a = new GameObject("A");
            GameObject b = new GameObject("B");
            Expect(a.tag == "Untagged", "new objects are untagged");
            ExpectThrows<OrvelException>(() => a.tag = "Foo", "Tag: Foo is not defined!", "set undefined tag");
            ExpectThrows<OrvelException>(() => GameObject.FindGameObjectWithTag("Nope"), "Tag: Nope is not defined!",
                                         "find undefined tag");
            ExpectThrows<OrvelException>(() => a.CompareTag("Nope"), "Tag: Nope is not defined!", "compare undefined tag");
            a.tag = "Player";
            b.tag = "Player";
            Expect(a.tag == "Player" && a.transform.tag == "Player", "tag read back");
            Expect(a.CompareTag("Player") && !a.CompareTag("Finish"), "CompareTag");
            Expect(GameObject.FindGameObjectWithTag("Player") == a, "first tagged object");
            GameObject[] tagged = GameObject.FindGameObjectsWithTag("Player");
            Expect(tagged.Length == 2 && tagged[0] == a && tagged[1] == b, "every tagged object in list order");
            Expect(tagged.GetType().GetElementType() == typeof(GameObject), "GameObject array");
            Expect(GameObject.FindGameObjectWithTag("Untagged") == null, "Untagged finds nothing");
            Expect(GameObject.FindGameObjectsWithTag("Finish").Length == 0, "empty result");
            a.layer = 5;
            a.layer = 32;
            a.layer = -1;
            Expect(a.layer == 5, "out-of-range layers keep the layer");
            return Finish();
        }

        public static string PathsAndChildren()
        {
            s_Failures = "";
            GameObject parent = new GameObject("Parent");
            GameObject child = new GameObject("Child");
            GameObject second = new GameObject("Second");
            child.transform.parent = parent.transform;
            second.transform.parent = parent.transform;
            Expect(GameObject.Find("/Child") == null, "a leading slash asks for a root");
            Expect(GameObject.Find("Parent/Child") == child, "path below a root");
            Expect(GameObject.Find("/Parent") == parent, "root by slash");
            Expect(GameObject.Find("") == null, "empty path");
            Expect(parent.transform.Find("Child/..") == parent.transform, ".. is the parent");
            Expect(parent.transform.FindChildByPath("Second") == second.transform, "FindChildByPath");
            child.SetActive(false);
            Expect(GameObject.Find("Parent/Child") == null, "inactive objects are not found");
            child.SetActive(true);

            Transform root = parent.transform;
            Expect(root.childCount == 2 && root.GetChildCount() == 2, "child count");
            Expect(root.GetChild(1) == second.transform, "GetChild");
            ExpectThrows<OrvelException>(() => root.GetChild(2), "Transform child out of bounds", "GetChild(childCount)");
            ExpectThrows<OrvelException>(() => root.GetChild(-1), "Transform child out of bounds", "GetChild(-1)");
            string walked = "";
            foreach (Transform t in root)
                walked += t.name + ",";
            Expect(walked == "Child,Second,", "enumerated " + walked);
            IEnumerator leaf = child.transform.GetEnumerator();
            ExpectThrows<OrvelException>(() => { object unused = leaf.Current; }, "Transform child out of bounds",
                                         "Current before MoveNext");
            Expect(!leaf.MoveNext(), "no children");

            second.transform.SetAsFirstSibling();
            Expect(second.transform.GetSiblingIndex() == 0 && child.transform.GetSiblingIndex() == 1, "first sibling");
            second.transform.SetSiblingIndex(99);
            Expect(second.transform.GetSiblingIndex() == 1, "index past the end");
            Expect(parent.transform.GetSiblingIndex() == 0, "a root reports 0");
            Expect(child.transform.IsChildOf(root) && root.IsChildOf(root) && !root.IsChildOf(child.transform), "IsChildOf");
            ExpectThrows<NullReferenceException>(() => root.IsChildOf(null), "", "IsChildOf(null)");
            Expect(child.transform.root == root && root.root == root, "root");

            root.parent = child.transform;
            Expect(root.parent == null && child.transform.parent == root, "a parent below itself is refused");

            Vector3 world = new Vector3(4f, 5f, 6f);
            root.position = new Vector3(1f, 0f, 0f);
            child.transform.position = world;
            root.DetachChildren();
            Expect(root.childCount == 0 && child.transform.parent == null, "children detached");
            Expect(child.transform.position == world, "world position kept");
            return Finish();
        }

        public static string ComponentsAndSearches()
        {
            s_Failures = "";
            GameObject go = new GameObject("Holder");
            ExpectThrows<ArgumentException>(() => go.GetComponent((Type)null), "Type cannot be null.", "GetComponent(null)");
            Expect(go.GetComponent<Transform>() == go.transform, "GetComponent<Transform>");
            Expect(go.guiText == null && go.particleEmitter == null && go.camera == null, "unregistered shortcuts");
            TraceScript script = go.AddComponent<TraceScript>();
            Expect(script != null && script.gameObject == go, "script added by type");
            Expect(go.GetComponent<TraceScript>() == script && go.GetComponentByTypeName("TraceScript") == script,
                   "script found by type and name");
            Expect(go.GetComponents<Component>().Length == 2, "GetComponents");
            Expect(script.transform == go.transform && script.GetComponent<Transform>() == go.transform,
                   "component shortcuts");
            Expect(script.enabled, "enabled");
            script.enabled = false;
            Expect(!script.enabled, "disabled");
            Expect(go.AddComponent("NoSuchClass") == null, "unknown class name");
            Expect(go.AddComponent(typeof(string)) == null, "a type that is no component");

            GameObject inner = new GameObject("Inner");
            inner.transform.parent = go.transform;
            inner.AddComponent<DerivedTraceScript>();
            Expect(go.GetComponentInSubtree<DerivedTraceScript>() != null, "found below");
            Expect(inner.GetComponentInAncestors<TraceScript>() is DerivedTraceScript, "derived first, on itself");
            inner.SetActive(false);
            Expect(go.GetComponentInSubtree<DerivedTraceScript>() == null, "inactive subtree skipped");
            Expect(go.GetComponentsInSubtree<TraceScript>(true).Length == 2, "include inactive");
            Expect(go.GetComponentsInSubtree<TraceScript>().Length == 1, "active only");
            return Finish();
        }

        public static string DetachedComponentTag(Component detached)
        {
            s_Failures = "";
            ExpectThrows<OrvelException>(() => { string unused = detached.tag; },
                                         "The component is not attached to any game object!", "tag");
            Expect(detached.gameObject == null, "no game object");
            return Finish();
        }

        public static string TransformScriptDirections()
        {
            s_Failures = "";
            GameObject go = new GameObject("Mover");
            Transform t = go.transform;
            t.rotation = Quaternion.Euler(0f, 90f, 0f);
            t.Translate(new Vector3(1f, 0f, 0f));
            Expect(Vector3.Distance(t.position, new Vector3(0f, 0f, -1f)) < 1e-5f, "Self moves along world -z " + t.position);
            t.position = Vector3.zero;
            t.Translate(1f, 0f, 0f, Space.World);
            Expect(Vector3.Distance(t.position, new Vector3(1f, 0f, 0f)) < 1e-5f, "World moves along +x");
            GameObject gone = new GameObject("Gone");
            Object.DestroyImmediate(gone);
            t.position = Vector3.zero;
            t.Translate(new Vector3(0f, 0f, 1f), gone == null ? (Transform)null : gone.transform);
            Expect(Vector3.Distance(t.position, new Vector3(0f, 0f, 1f)) < 1e-5f, "null relative transform is world");
            Quaternion before = t.rotation;
            t.LookAt(t.position);
            Expect(t.rotation.Equals(before), "LookAt its own position");
            t.rotation = Quaternion.identity;
            t.RotateAround(Vector3.up, 90f);
            Quaternion radians = Quaternion.AngleAxis(90f * 57.29578f, Vector3.up);
            Expect(Quaternion.Angle(t.rotation, radians) < 0.05f, "RotateAround(axis, angle) takes radians");
            t.rotation = Quaternion.identity;
            t.RotateAround(Vector3.zero, Vector3.up, 90f);
            Expect(Quaternion.Angle(t.rotation, Quaternion.AngleAxis(90f, Vector3.up)) < 0.01f, "three-argument form in degrees");
            t.forward = new Vector3(1f, 0f, 0f);
            Expect(Vector3.Distance(t.forward, new Vector3(1f, 0f, 0f)) < 1e-5f, "forward");
            return Finish();
        }

        /// One operation of the native comparison table on the transform.
        public static void ApplyTransformOperation(Transform t, int operation, Transform other)
        {
            Vector3 v = new Vector3(0.5f, -1.25f, 2f);
            switch (operation)
            {
                case 0: t.Translate(v); break;
                case 1: t.Translate(v, Space.World); break;
                case 2: t.Rotate(new Vector3(10f, 20f, 30f)); break;
                case 3: t.Rotate(new Vector3(10f, 20f, 30f), Space.World); break;
                case 4: t.Rotate(new Vector3(0f, 1f, 1f), 40f); break;
                case 5: t.Rotate(new Vector3(0f, 1f, 1f), 40f, Space.World); break;
                case 6: t.RotateAround(new Vector3(1f, 2f, 3f), new Vector3(0f, 0f, 1f), 75f); break;
                case 7: t.LookAt(new Vector3(3f, -2f, 5f)); break;
                case 8: t.LookAt(other, new Vector3(1f, 1f, 0f)); break;
                case 9: t.Translate(v, other); break;
                case 10: t.RotateAroundLocal(new Vector3(2f, 0f, 0f), 0.5f); break;
                case 11: t.localEulerAngles = new Vector3(15f, 30f, 45f); break;
                case 12: t.LookAt(t.position + new Vector3(0f, 5f, 0f)); break;
            }
        }

        public static Object Load(string path, Type type)
        {
            return Resources.Load(path, type);
        }

        public static string LoadWithoutType()
        {
            s_Failures = "";
            ExpectThrows<NullReferenceException>(() => Resources.Load("anything", null), "(null)", "Load(null type)");
            Expect(Resources.Load("no/such/path") == null, "a path with no resource");
            return Finish();
        }

        public static string NameHashes()
        {
            s_Failures = "";
            Expect(Animator.StringToHash("") == 0, "empty name");
            Expect(Animator.StringToHash("123456789") == unchecked((int)0xCBF43926), "check value");
            Expect(Animator.StringToHash("Idle") != Animator.StringToHash("idle"), "case matters");
            Expect(Animator.StringToHash("\u00e9") == 0x0E048D3E, "non-ASCII names hash as UTF-8");
            return Finish();
        }

        public static string NullTextAsset(TextAsset asset)
        {
            s_Failures = "";
            ExpectThrows<NullReferenceException>(() => { string unused = asset.text; }, "", "text");
            ExpectThrows<NullReferenceException>(() => { byte[] unused = asset.bytes; }, "", "bytes");
            return Finish();
        }
    }
}
