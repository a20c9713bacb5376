// The widget helpers of the toolkit's utility class and the panel operations around them:
// colliders fitted to widgets, panels looked up again after re-parenting, the depth pre-pass
// and the draw-call objects' life with their panel.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class WidgetHelperTests
    {
        [Test]
        public void AFittedBoxColliderSpansTheWidgetsInFrontOfThemAndIsReused()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            GameObject button = UIUtility.CreateChild(panel.gameObject);
            SolidQuadWidget quad = UIScene.Quad(button.transform, material, 3, -50f, 20f, new Vector2(100f, 40f), Color.red);
            quad.pivot = WidgetPivot.TopLeft;
            BoxCollider box = UIUtility.FitBoxCollider(button);
            Assert.IsNotNull(box, "a box collider is added");
            Assert.IsTrue(new Vector3(0f, 0f, -1f).Equals(box.center), box.center.ToString());
            Assert.IsTrue(new Vector3(100f, 40f, 0f).Equals(box.size), box.size.ToString());
            quad.transform.localScale = new Vector3(60f, 40f, 1f);
            Assert.IsTrue(UIUtility.FitBoxCollider(button) == box, "and refitted when called again");
            Assert.IsTrue(new Vector3(60f, 40f, 0f).Equals(box.size), box.size.ToString());
            Assert.IsNull(UIUtility.FitBoxCollider(null));
        }

        [Test]
        public void CreatedImagesSliceOnlyAnEntryWithAFrame()
        {
            UIImageAtlas atlas = TestAtlas.Create(false);
            GameObject parent = new GameObject("images");
            // entry, atlas given, kind, the name kept
            object[][] cases = {
                new object[] { "Panel", true, UIImageKind.NineSliced },
                new object[] { "Bar", true, UIImageKind.Stretched },
                new object[] { "Missing", true, UIImageKind.Stretched },
                new object[] { "Panel", false, UIImageKind.Stretched },
            };
            int depth = 0;
            foreach (object[] c in cases)
            {
                string name = (string)c[0];
                UIImageWidget image = UIUtility.CreateImage(parent, (bool)c[1] ? atlas : null, name);
                Assert.AreEqual((UIImageKind)c[2], image.imageKind, name + " with atlas " + c[1]);
                Assert.AreEqual(name, image.imageName, "the name is kept");
                Assert.AreEqual(depth++, image.depth, "each at the next free depth");
                Assert.AreEqual("ImageWidget", image.name);
            }
        }

        [Test]
        public void ReparentedWidgetsMoveToTheirNewPanel()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel first = UIScene.NewPanel("first");
            UIBatchPanel second = UIScene.NewPanel("second");
            SolidQuadWidget quad = UIScene.Quad(first, material, 0, 0f, 0f, new Vector2(10f, 10f), Color.red);
            EngineHost.StepFrames(1);
            Assert.IsTrue(quad.panel == first);
            quad.transform.parent = second.transform;
            UIUtility.RecheckWidgetPanels(quad.gameObject);
            Assert.IsTrue(quad.panel == second);
            EngineHost.StepFrames(1);
            Assert.AreEqual(0, first.widgetList.count);
            Assert.AreEqual(0, first.batches.count, "the old panel's draw call went with its last widget");
            Assert.AreEqual(1, second.batches.count);
        }

        [Test]
        public void ADepthPrepassDrawsTheDepthMaterialFirstAndOnlyWithoutClipping()
        {
            UIScene.NewCamera();
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            panel.depthPrepass = true;
            UIScene.Quad(panel, material, 0, 0f, 0f, new Vector2(10f, 10f), Color.red);
            EngineHost.StepFrames(2);
            UIMeshBatch drawCall = UIScene.DrawCallOf(panel, material);
            Material[] drawn = drawCall.GetComponent<MeshRenderer>().sharedMaterials;
            Assert.AreEqual(2, drawn.Length);
            Assert.AreEqual(UIMeshBatch.DepthShaderName, drawn[0].shader.name);
            Assert.IsTrue(drawn[1] == drawCall.material);
            panel.clipMode = ClipMode.Cut;
            EngineHost.StepFrames(2);
            Assert.IsFalse(drawCall.depthPrepass);
            Assert.IsNull(drawCall.depthPassMaterial);
            Assert.AreEqual(1, drawCall.GetComponent<MeshRenderer>().sharedMaterials.Length);
        }

        [Test]
        public void DisabledPanelsDestroyTheirDrawCallsAndEnabledOnesMakeThemAgain()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            UIScene.Quad(panel, material, 0, 0f, 0f, new Vector2(10f, 10f), Color.red);
            EngineHost.StepFrames(1);
            GameObject drawCallObject = UIScene.DrawCallOf(panel, material).gameObject;
            panel.drawCallDisplay = DrawCallDisplay.ShowObjects;
            panel.drawCallDisplay = DrawCallDisplay.HideAll;
            Assert.AreEqual(DrawCallDisplay.HideAll, panel.drawCallDisplay);
            Assert.IsTrue(drawCallObject.activeSelf, "switched off and on again around the new flags");
            panel.enabled = false;
            EngineHost.StepFrames(1);
            Assert.IsTrue(drawCallObject == null, "a disabled panel's draw calls are destroyed");
            panel.enabled = true;
            EngineHost.StepFrames(1);
            Assert.AreEqual(1, panel.batches.count, "and made again when it is enabled");
        }

        [Test]
        public void WidgetsUnderAScreenPointHighestDepthFirst()
        {
            Camera camera = UIScene.NewCamera();
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            UIScene.Quad(panel, material, 1, -50f, 50f, new Vector2(100f, 100f), Color.red);
            UIScene.Quad(panel, material, 4, 0f, 0f, new Vector2(100f, 100f), Color.red);
            UIScene.Quad(panel, material, 2, 200f, 200f, new Vector2(10f, 10f), Color.red);
            Vector2 centre = new Vector2(Screen.width * 0.5f + 10f, Screen.height * 0.5f - 10f);
            Assert.AreEqual(0, UIWidget.WidgetsUnderPoint(panel.gameObject, centre).count,
                            "a camera that only draws the layer handles no events");
            camera.gameObject.AddComponent<UICamera>();
            UIArrayList<UIWidget> under = UIWidget.WidgetsUnderPoint(panel.gameObject, centre);
            Assert.AreEqual(2, under.count);
            Assert.AreEqual(4, under[0].depth);
            Assert.AreEqual(1, under[1].depth);
        }
    }
}
