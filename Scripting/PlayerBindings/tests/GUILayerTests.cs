// GUILayer.HitTest and the mouse messages' GUI channel: the topmost of overlapping GUI textures,
// nothing elsewhere, and a destroyed layer.
using System;
using System.Reflection;
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace PlayerBindingTests
{
    public class GUILayerTests
    {
        [Test]
        public void HitTestFindsTheTopmostTextureUnderThePoint()
        {
            GameObject cameraObject = new GameObject("GUICamera");
            Camera camera = cameraObject.AddComponent<Camera>();
            GUILayer layer = cameraObject.AddComponent<GUILayer>();
            Rect lowRect = new Rect(10f, 10f, 50f, 50f);
            Rect highRect = new Rect(30f, 30f, 50f, 50f);
            GUITexture low = NativeHooks.MakeGUITexture("Low", ref lowRect, 1f);
            GUITexture high = NativeHooks.MakeGUITexture("High", ref highRect, 2f);

            Assert.AreEqual(high, layer.HitTest(new Vector3(40f, 40f, 0f)), "both overlap here");
            Assert.AreEqual(low, layer.HitTest(new Vector3(15f, 15f, 5f)), "only the lower one");
            Assert.IsNull(layer.HitTest(new Vector3(100f, 5f, 0f)), "on screen, on neither");
            Assert.IsNull(layer.HitTest(new Vector3(-5f, 40f, 0f)), "off screen");

            MethodInfo hitTestGuiLayer = typeof(Camera).Assembly.GetType("OrvelEngine.SendMouseEvents")
                .GetMethod("HitTestGuiLayer", BindingFlags.Static | BindingFlags.NonPublic);
            object[] arguments = { camera, new Vector3(40f, 40f, 0f), false };
            Assert.AreEqual(high.gameObject, hitTestGuiLayer.Invoke(null, arguments));
            Assert.AreEqual(true, arguments[2], "the camera has a GUI layer");

            Object.DestroyImmediate(layer);
            Assert.Throws<NullReferenceException>(() => layer.HitTest(new Vector3(40f, 40f, 0f)));
            arguments = new object[] { camera, new Vector3(40f, 40f, 0f), true };
            Assert.IsNull(hitTestGuiLayer.Invoke(null, arguments));
            Assert.AreEqual(false, arguments[2], "no GUI layer: the channel is left alone");

            Object.DestroyImmediate(low.gameObject);
            Object.DestroyImmediate(high.gameObject);
            Object.DestroyImmediate(cameraObject);
        }
    }
}
