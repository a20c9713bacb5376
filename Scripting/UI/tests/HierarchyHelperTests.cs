// The toolkit's scene-graph helpers: children, upward search, the camera of a layer, branches,
// destruction in play mode, layers and messages to every object; and every walk of a hierarchy
// down a chain deeper than the machine stack holds frames for.
using System;
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace OrvelUITests
{
    public class HierarchyHelperTests
    {
        static int GameObjectCount()
        {
            return Object.FindObjectsOfType(typeof(GameObject)).Length;
        }

        [Test]
        public void ChildrenTakeTheParentsLayerAndAResetPose()
        {
            GameObject root = UIUtility.CreateChild(null);
            Assert.IsNull(root.transform.parent);
            Assert.AreEqual(0, root.layer);

            GameObject parent = new GameObject("parent");
            parent.layer = 5;
            parent.transform.localScale = new Vector3(2f, 2f, 2f);
            parent.transform.position = new Vector3(10f, 0f, 0f);
            GameObject child = UIUtility.CreateChild(parent);
            Assert.IsTrue(child.transform.parent == parent.transform);
            Assert.IsTrue(child.transform.localPosition.Equals(Vector3.zero));
            Assert.IsTrue(child.transform.localScale.Equals(Vector3.one));
            Assert.AreEqual(5, child.layer);

            GameObject copy = UIUtility.CreateChild(parent, child);
            Assert.IsTrue(copy.transform.parent == parent.transform);
            Assert.AreEqual(2, parent.transform.childCount);
        }

        [Test]
        public void ANullPrefabRaisesTheArgumentErrorAndCreatesNothing()
        {
            GameObject parent = new GameObject("parent");
            int before = GameObjectCount();
            Assert.Throws<ArgumentException>(() => UIUtility.CreateChild(parent, null));
            Assert.AreEqual(before, GameObjectCount());
            Assert.AreEqual(0, parent.transform.childCount);
        }

        [Test]
        public void ComponentChildrenAreNamedAfterTheirShortType()
        {
            Assert.AreEqual("DebugOverlay", UIUtility.ShortTypeName<UIDebugOverlay>());
            Assert.AreEqual("Camera", UIUtility.ShortTypeName<Camera>());
            Assert.AreEqual("OrvelUITests.MessageProbe", UIUtility.ShortTypeName<MessageProbe>());
            GameObject parent = new GameObject("parent");
            Camera camera = UIUtility.CreateChildWith<Camera>(parent);
            Assert.AreEqual("Camera", camera.gameObject.name);
            Assert.IsTrue(camera.transform.parent == parent.transform);
        }

        [Test]
        public void UpwardSearchAndAncestry()
        {
            GameObject top = new GameObject("top");
            MessageProbe probe = top.AddComponent<MessageProbe>();
            GameObject middle = UIUtility.CreateChild(top);
            GameObject leaf = UIUtility.CreateChild(middle);
            Assert.IsTrue(UIUtility.FindUpward<MessageProbe>(leaf) == probe);
            Assert.IsNull(UIUtility.FindUpward<MessageProbe>(null));
            Assert.IsNull(UIUtility.FindUpward<Camera>(leaf));
            Assert.IsTrue(UIUtility.TopmostObject(leaf) == top);
            Assert.IsTrue(UIUtility.TopmostObject(top) == top);
            Assert.IsTrue(UIUtility.IsSelfOrDescendant(top.transform, leaf.transform));
            Assert.IsTrue(UIUtility.IsSelfOrDescendant(leaf.transform, leaf.transform));
            Assert.IsFalse(UIUtility.IsSelfOrDescendant(leaf.transform, top.transform));
            Assert.IsFalse(UIUtility.IsSelfOrDescendant(null, top.transform));
            Assert.IsFalse(UIUtility.IsSelfOrDescendant(top.transform, null));
        }

        [Test]
        public void TheCameraOfALayerTakesTheLayerModulo32()
        {
            GameObject go = new GameObject("ui camera");
            Camera camera = go.AddComponent<Camera>();
            camera.cullingMask = 1 << 1;
            Assert.IsTrue(UIUtility.CameraDrawingLayer(33) == camera);
            Assert.IsTrue(UIUtility.CameraDrawingLayer(1) == camera);
            Assert.IsNull(UIUtility.CameraDrawingLayer(2));
            Assert.AreEqual(1, UIUtility.FindAllOfType<Camera>().Length);
        }

        [Test]
        public void SafeDestructionUnparentsAtOnceAndDestroysAtTheFrameEnd()
        {
            GameObject parent = new GameObject("parent");
            GameObject child = UIUtility.CreateChild(parent);
            UIUtility.DestroySafely(child);
            Assert.AreEqual(0, parent.transform.childCount, "it left its parent at once");
            Assert.IsTrue(child != null, "and is destroyed only at the end of the frame");
            EngineHost.StepFrames(1);
            Assert.IsTrue(child == null);
            UIUtility.DestroySafely(null);
            UIUtility.DestroyEditorAware(null);
        }

        [Test]
        public void BranchesActivateDownToTheFirstLevelWithAnActiveChild()
        {
            GameObject top = new GameObject("top");
            GameObject a = UIUtility.CreateChild(top);
            GameObject b = UIUtility.CreateChild(top);
            GameObject aChild = UIUtility.CreateChild(a);
            foreach (GameObject go in new[] { top, a, b, aChild })
                go.SetActive(false);
            UIUtility.SetBranchActive(top, true);
            Assert.IsTrue(top.activeSelf && a.activeSelf && b.activeSelf && aChild.activeSelf, "all were inactive");

            b.SetActive(false);
            aChild.SetActive(false);
            top.SetActive(false);
            UIUtility.ActivateBranch(top.transform);
            Assert.IsTrue(top.activeSelf);
            Assert.IsFalse(b.activeSelf, "a has an active child level: nothing below is touched");
            Assert.IsFalse(aChild.activeSelf);

            UIUtility.SetChildBranchesActive(top, false);
            Assert.IsTrue(top.activeSelf);
            Assert.IsFalse(a.activeSelf);
            Assert.IsFalse(UIUtility.IsActiveInScene(aChild));
            Assert.IsFalse(UIUtility.IsActiveInScene(null));
            UIUtility.SetBranchActive(top, false);
            Assert.IsFalse(top.activeSelf);
            UIUtility.SetObjectActive(top, true);
            Assert.IsTrue(UIUtility.IsActiveInScene(top));
        }

        [Test]
        public void LayersRoundingAndMessagesToEveryObject()
        {
            GameObject top = new GameObject("top");
            GameObject child = UIUtility.CreateChild(top);
            GameObject grandchild = UIUtility.CreateChild(child);
            UIUtility.ApplyLayerRecursively(top, 8);
            Assert.AreEqual(8, grandchild.layer);

            Vector3 rounded = UIUtility.RoundComponents(new Vector3(0.5f, 1.5f, -2.5f));
            Assert.IsTrue(rounded.Equals(new Vector3(0f, 2f, -2f)), "halves go to the even neighbour");

            MessageProbe first = top.AddComponent<MessageProbe>();
            MessageProbe second = new GameObject("other").AddComponent<MessageProbe>();
            UIUtility.SendToAllObjects("OnPing");
            UIUtility.SendToAllObjects("OnPingWith", "argument");
            UIUtility.SendToAllObjects("NobodyListens");
            Assert.AreEqual(2, first.pings);
            Assert.AreEqual(2, second.pings);
            Assert.AreEqual("argument", second.lastArgument);
        }

        /// A chain of game objects, each the child of the last; `leaf` is the deepest.
        static GameObject BuildChain(int depth, out Transform leaf)
        {
            GameObject root = new GameObject("chain root");
            leaf = root.transform;
            for (int i = 1; i < depth; ++i)
            {
                GameObject link = new GameObject("chain link");
                link.transform.SetParent(leaf, false);
                leaf = link.transform;
            }
            return root;
        }

        [Test]
        public void EveryWalkOfAHierarchyReachesTheBottomOfAChainTwoHundredThousandDeep()
        {
            const int depth = 200000;
            Transform leaf;
            GameObject root = BuildChain(depth, out leaf);
            // Switched off while the widget is added: a widget woken below a panel-less chain
            // would make a panel at the top.
            root.SetActive(false);
            SolidQuadWidget widget = leaf.gameObject.AddComponent<SolidQuadWidget>();
            widget.enabled = false;
            root.SetActive(true);

            UIUtility.ApplyLayerRecursively(root, 8);
            Assert.AreEqual(8, leaf.gameObject.layer, "the layer down to the deepest object");
            UIBatchPanel.SetLayerBelow(root.transform, 9);
            Assert.AreEqual(9, leaf.gameObject.layer, "the widget at the bottom takes the panel's layer");
            Assert.AreEqual(8, leaf.parent.gameObject.layer, "objects without a widget keep theirs");

            MessengerTarget.received.Clear();
            leaf.gameObject.AddComponent<MessengerTarget>();
            GameObject sender = new GameObject("Sender");
            UIEventMessenger messenger = sender.AddComponent<UIEventMessenger>();
            messenger.outgoingMessage = "OnPinged";
            messenger.messageReceiver = root;
            messenger.includeChildren = true;
            messenger.SendConfiguredMessage();
            Assert.AreEqual("chain link from Sender", string.Join(" | ", MessengerTarget.received.ToArray()),
                            "sent down to the deepest object");
            MessengerTarget.received.Clear();

            // Each object's own pose is set only where it changes: a set tells the whole chain
            // below it.
            leaf.parent.localPosition = new Vector3(0.4f, 1.6f, 0f);
            UIUtility.SnapHierarchyToPixels(root.transform);
            Assert.IsTrue(leaf.parent.localPosition.Equals(new Vector3(0f, 2f, 0f)), "rounded just above the widget");

            for (Transform t = leaf; t != null; t = t.parent)
                t.gameObject.SetActive(false);
            UIUtility.ActivateBranch(root.transform);
            Assert.IsTrue(leaf.gameObject.activeInHierarchy, "activated down to the bottom");

            Object.DestroyImmediate(sender);
            Object.DestroyImmediate(root);
            Assert.IsTrue(leaf == null);
        }
    }
}
