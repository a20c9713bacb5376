// Panel clipping: the area, which widgets it keeps, the settings the draw calls receive and turn
// into shader parameters, the forced visibility after a move, the missing-variant report and
// the containment helpers.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class ClippingTests
    {
        [Test]
        public void ACutPanelDropsWidgetsOutsideItsRectangle()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            panel.clipMode = ClipMode.Cut;
            panel.clipRect = new Vector4(0f, 0f, 200f, 100f);
            SolidQuadWidget touching = UIScene.Quad(panel, material, 0, 90f, 10f, new Vector2(30f, 10f), Color.red);
            SolidQuadWidget outside = UIScene.Quad(panel, material, 1, 101f, 30f, new Vector2(19f, 10f), Color.red);
            EngineHost.StepFrames(2);
            Assert.IsTrue(new Vector2(-100f, -50f).Equals(panel.clipMin));
            Assert.IsTrue(new Vector2(100f, 50f).Equals(panel.clipMax));
            Assert.IsTrue(touching.isDrawn);
            Assert.IsFalse(outside.isDrawn);
            Assert.AreEqual("90", UIScene.QuadXs(UIScene.DrawCallOf(panel, material)));
            Assert.IsFalse(panel.IsPointVisible(new Vector3(110f, 0f, 0f)));
            Assert.IsTrue(panel.IsPointVisible(new Vector3(100f, 50f, 0f)));
        }

        [Test]
        public void AZeroSizedRectangleIsTheScreenAndOffStillSendsTheScreen()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            UIScene.Quad(panel, material, 0, 0f, 0f, new Vector2(10f, 10f), Color.red);
            EngineHost.StepFrames(1);
            UIMeshBatch drawCall = UIScene.DrawCallOf(panel, material);
            Vector4 screen = new Vector4(0f, 0f, Screen.width * 0.5f, Screen.height * 0.5f);
            Assert.IsTrue(screen.Equals(drawCall.clipRect), drawCall.clipRect.ToString());
            Assert.AreEqual(ClipMode.Off, drawCall.clipMode);
            Assert.AreEqual(UIScene.ShaderName, drawCall.material.shader.name);

            panel.clipMode = ClipMode.Cut;
            EngineHost.StepFrames(1);
            Assert.IsTrue(new Vector2(-Screen.width * 0.5f, -Screen.height * 0.5f).Equals(panel.clipMin));
            Assert.IsTrue(screen.Equals(drawCall.clipRect));
            Assert.AreEqual(ClipMode.Cut, drawCall.clipMode);
        }

        [Test]
        public void TheDrawnMaterialGetsTheClipParametersAndTheVariant()
        {
            UIScene.NewCamera();
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            panel.clipMode = ClipMode.Feather;
            panel.clipRect = new Vector4(10f, 20f, 200f, 100f);
            panel.clipFeather = new Vector2(0f, 5f);
            UIScene.Quad(panel, material, 0, 0f, 0f, new Vector2(10f, 10f), Color.red);
            EngineHost.StepFrames(2);
            Material drawn = UIScene.DrawCallOf(panel, material).material;
            Assert.AreEqual(UIScene.ShaderName + UIMeshBatch.FeatherShaderSuffix, drawn.shader.name);
            // The main texture's scale and offset as the shaders read them: (scale, offset).
            Color placement = drawn.GetColor("_MainTex_ST");
            Assert.IsTrue(new Vector4(0.01f, 0.02f, -0.1f, -0.4f).Equals((Vector4)placement), placement.ToString());
            Color sharpness = drawn.GetColor(UIMeshBatch.ClipSharpnessProperty);
            Assert.AreEqual(1000f, sharpness.r);
            Assert.AreEqual(10f, sharpness.g);

            panel.clipMode = ClipMode.Cut;
            EngineHost.StepFrames(1);
            Assert.AreEqual(UIScene.ShaderName + UIMeshBatch.CutShaderSuffix, drawn.shader.name);
            Assert.AreEqual(UIScene.ShaderName, material.shader.name, "the widgets' material is left alone");

            panel.clipMode = ClipMode.Off;
            EngineHost.StepFrames(1);
            Assert.AreEqual(UIScene.ShaderName, drawn.shader.name, "unclipped again with the base shader");
        }

        [Test]
        public void AMissingVariantDrawsUnclippedAndIsReportedOnceWithTheModeAskedFor()
        {
            UIScene.NewCamera();
            Material plain = new Material(Shader.Find("Diffuse"));
            plain.name = "plain";
            UIBatchPanel panel = UIScene.NewPanel("panel");
            UIScene.Quad(panel, plain, 0, 0f, 0f, new Vector2(10f, 10f), Color.red);
            using (LogRecorder log = new LogRecorder())
            {
                panel.clipMode = ClipMode.Feather;
                panel.clipRect = new Vector4(0f, 0f, 100f, 100f);
                EngineHost.StepFrames(5);
                Assert.AreEqual(1, log.errors.Count);
                Assert.IsTrue(log.errors[0].Contains("Feather"), log.errors[0]);
                UIMeshBatch drawCall = UIScene.DrawCallOf(panel, plain);
                Assert.AreEqual("Diffuse", drawCall.material.shader.name);
                Assert.AreEqual(ClipMode.Feather, drawCall.clipMode, "the mode stays as the panel set it");
            }
        }

        [Test]
        public void WidgetsCountAsVisibleForAMomentAfterTheRectangleMoves()
        {
            Material material = UIScene.NewMaterial("A");
            UIBatchPanel panel = UIScene.NewPanel("panel");
            panel.clipMode = ClipMode.Cut;
            panel.clipRect = new Vector4(0f, 0f, 100f, 100f);
            SolidQuadWidget outside = UIScene.Quad(panel, material, 0, 300f, 0f, new Vector2(10f, 10f), Color.red);
            EngineHost.StepFrames(2);
            Assert.IsFalse(outside.isDrawn);

            // The content moves with the rectangle, as in a scroll view.
            EngineHost.SetRealtime(10.0);
            panel.clipRect = new Vector4(1f, 0f, 100f, 100f);
            outside.transform.localPosition += new Vector3(1f, 0f, 0f);
            EngineHost.SetRealtime(10.1 - 1.0 / 60.0);
            EngineHost.StepFrames(1);
            Assert.IsTrue(outside.isDrawn, "forced visible until 10.15");
            EngineHost.SetRealtime(10.2 - 1.0 / 60.0);
            EngineHost.StepFrames(1);
            Assert.IsFalse(outside.isDrawn);

            panel.cullWhileMoving = true;
            panel.clipRect = new Vector4(2f, 0f, 100f, 100f);
            outside.transform.localPosition += new Vector3(1f, 0f, 0f);
            EngineHost.StepFrames(1);
            Assert.IsFalse(outside.isDrawn, "culling while moving forces nothing");
        }

        [Test]
        public void ContainmentAndInvisiblePanels()
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            panel.clipMode = ClipMode.Feather;
            panel.clipRect = new Vector4(0f, 0f, 200f, 100f);
            Vector3 shift = panel.ContainmentShift(new Vector2(-100f, -5f), new Vector2(0f, 5f));
            Assert.IsTrue(new Vector3(40f, 0f, 0f).Equals(shift), shift.ToString());
            GameObject content = UIUtility.CreateChild(panel.gameObject);
            Bounds inside = new Bounds(Vector3.zero, new Vector3(10f, 10f, 0f));
            Assert.IsFalse(panel.ConstrainTarget(content.transform, ref inside, true));
            Bounds left = new Bounds(new Vector3(-80f, 0f, 0f), new Vector3(10f, 10f, 0f));
            Assert.IsTrue(panel.ConstrainTarget(content.transform, ref left, true));
            Assert.IsTrue(new Vector3(25f, 0f, 0f).Equals(content.transform.localPosition), content.transform.localPosition.ToString());

            Material material = UIScene.NewMaterial("A");
            SolidQuadWidget quad = UIScene.Quad(panel, material, 0, 0f, 0f, new Vector2(10f, 10f), Color.red);
            panel.alpha = 0.0005f;
            Assert.IsFalse(panel.IsPointVisible(Vector3.zero));
            Assert.IsFalse(panel.IsWidgetVisible(quad));
        }
    }
}
