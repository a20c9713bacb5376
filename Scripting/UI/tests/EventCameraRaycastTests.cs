// The event camera's ray casts: cameras in depth order, viewports, ray length, layer masks, the
// nearest of several hits, what a panel clips away, and the failures that give no hit.
using System;
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace OrvelUITests
{
    public class EventCameraRaycastTests
    {
        static readonly Vector3 Middle = new Vector3(320f, 568f, 0f);

        static string HitName(Vector3 point)
        {
            RaycastHit hit;
            if (!UICamera.RaycastScreenPoint(point, out hit))
            {
                Assert.IsNull(hit.collider, "a miss gives the empty hit");
                return "none";
            }
            return hit.collider.gameObject.name;
        }

        [Test]
        public void WithoutCamerasNothingIsHit()
        {
            EventScene.MakeBox("Box", 320, 568, 10, 40, 40);
            Assert.AreEqual("none", HitName(Middle));
            Assert.IsNull(UICamera.FrontCamera());
            Assert.IsNull(UICamera.FrontEngineCamera());
            Assert.IsNull(UICamera.CameraForLayer(0));
        }

        [Test]
        public void TheNearestHitOfTheRayWinsWithinTheRayLength()
        {
            UICamera camera = EventScene.MakeCamera("camera", 0);
            EventScene.MakeBox("Far", 320, 568, 20, 40, 40);
            EventScene.MakeBox("Near", 320, 568, 10, 40, 40);
            EngineHost.StepFrames(1);
            Assert.AreEqual(camera.GetComponent<Camera>().cullingMask, camera.eventLayers,
                            "-1 became the culling mask");
            foreach (bool clipping in new[] { true, false })
            {
                camera.respectPanelClipping = clipping;
                Assert.AreEqual("Near", HitName(Middle), "clipping " + clipping);
                Assert.AreEqual("none", HitName(new Vector3(10f, 10f, 0f)));
            }
            camera.rayLength = 5f;
            Assert.AreEqual("none", HitName(Middle), "both lie beyond 5 units");
            camera.rayLength = 0f;
            Assert.AreEqual("Near", HitName(Middle), "0: the camera's clip range");
        }

        [Test]
        public void TheViewportEdgesAreInsideAndPointsBeyondThemMissWithoutAnException()
        {
            UICamera camera = EventScene.MakeCamera("camera", 0);
            EventScene.MakeBox("Wide", 320, 568, 10, 2000, 3000);
            EngineHost.StepFrames(1);
            Assert.AreEqual("Wide", HitName(new Vector3(0f, 0f, 0f)));
            Assert.AreEqual("Wide", HitName(new Vector3(640f, 1136f, 0f)));
            Assert.AreEqual("none", HitName(new Vector3(-1f, 568f, 0f)));
            Assert.AreEqual("none", HitName(new Vector3(320f, 1200f, 0f)));
            Assert.AreEqual("none", HitName(new Vector3(float.NaN, 568f, 0f)));
            Assert.IsTrue(UICamera.eventCamera == camera.GetComponent<Camera>(), "the last camera tried");
        }

        [Test]
        public void OfTwoCamerasOverThePointTheGreaterDepthWins()
        {
            UICamera back = EventScene.MakeCamera("back", 0);
            UICamera front = EventScene.MakeCamera("front", 1);
            back.GetComponent<Camera>().cullingMask = 1 << 8;
            front.GetComponent<Camera>().cullingMask = 1 << 9;
            back.eventLayers = -1;
            front.eventLayers = -1;
            GameObject near = EventScene.MakeBox("NearOnBack", 320, 568, 5, 40, 40);
            near.layer = 8;
            GameObject far = EventScene.MakeBox("FarOnFront", 320, 568, 50, 40, 40);
            far.layer = 9;
            EngineHost.StepFrames(1);
            Assert.AreEqual("FarOnFront", HitName(Middle));
            Assert.IsTrue(UICamera.eventCamera == front.GetComponent<Camera>());
            Assert.IsTrue(UICamera.CameraForLayer(8) == back);
            Assert.IsTrue(UICamera.CameraForLayer(9 + 32) == front, "the layer is taken modulo 32");

            far.layer = 10;
            Assert.AreEqual("NearOnBack", HitName(Middle), "a front camera that hits nothing shadows nothing");
            front.enabled = false;
            far.layer = 9;
            Assert.AreEqual("NearOnBack", HitName(Middle), "a disabled camera is not asked");
        }

        [Test]
        public void ADestroyedEngineCameraIsSkipped()
        {
            UICamera camera = EventScene.MakeCamera("camera", 0);
            EventScene.MakeBox("Box", 320, 568, 10, 40, 40);
            EngineHost.StepFrames(1);
            Assert.AreEqual("Box", HitName(Middle));
            Object.DestroyImmediate(camera.GetComponent<Camera>());
            Assert.IsNull(camera.GetEngineCamera());
            Assert.AreEqual("none", HitName(Middle));
            Assert.IsNull(UICamera.CameraForLayer(0));
            Assert.IsNull(UICamera.FrontEngineCamera());
            EngineHost.StepFrames(2);
            Object.DestroyImmediate(camera.gameObject);
            Assert.AreEqual("none", HitName(Middle), "a destroyed event camera leaves the list");
            Assert.IsNull(UICamera.FrontCamera());
        }

        [Test]
        public void WithPanelClippingAHitItsPanelHidesIsPassedOver()
        {
            UICamera camera = EventScene.MakeCamera("camera", 0);
            UIBatchPanel panel = new GameObject("panel").AddComponent<UIBatchPanel>();
            panel.clipMode = ClipMode.Cut;
            panel.clipRect = new Vector4(0f, 0f, 100f, 100f);
            GameObject near = EventScene.MakeBox("Near", 420, 568, 5, 40, 40);
            near.transform.parent = panel.transform;
            EventScene.MakeBox("Far", 420, 568, 20, 40, 40);
            EngineHost.StepFrames(1);
            Vector3 point = new Vector3(420f, 568f, 0f);
            Assert.AreEqual("Far", HitName(point), "the near box lies outside its panel's clip rectangle");
            camera.respectPanelClipping = false;
            Assert.AreEqual("Near", HitName(point), "without clipping the nearest hit counts");

            camera.respectPanelClipping = true;
            near.transform.position = new Vector3(0f, 0f, 5f);
            Assert.AreEqual("Near", HitName(Middle), "inside the clip rectangle");
            panel.alpha = 0f;
            Assert.AreEqual("none", HitName(Middle), "an invisible panel shows nothing, and nothing is behind");
        }
    }
}
