// Script components of the player's tests of image effects and render-object calls: effects on a
// camera that trace what they receive and write the picture they are handed (the active target,
// read back) into a PNG file once, then switch themselves off; and a behaviour that traces each
// frame and each "OnRenderObject" call. Each prints "trace <label> <message>" lines.
using System;
using System.IO;
using OrvelEngine;

namespace PlayerTestScripts
{
    public abstract class PictureEffectScript : MonoBehaviour
    {
        int m_Calls;

        protected abstract string Label { get; }

        void Trace(string message) { Console.WriteLine("trace " + Label + " " + message); }

        void Start() { Trace("start"); }

        protected void Receive(RenderTexture source, RenderTexture destination)
        {
            ++m_Calls;
            Trace("call " + m_Calls + " source " + (source == null ? "null" : source.width + "x" + source.height) +
                  " screen " + Screen.width + "x" + Screen.height + " destination " +
                  (destination == null ? "back buffer" : "texture"));
            if (m_Calls < 2)
                return;
            Texture2D picture = new Texture2D(source.width, source.height, TextureFormat.RGB24, false);
            picture.ReadPixels(new Rect(0, 0, source.width, source.height), 0, 0);
            string path = Environment.GetEnvironmentVariable("ORVEL_TEST_" + Label.ToUpperInvariant() + "_PNG_PATH");
            byte[] png = picture.EncodeToPNG();
            if (png != null && !string.IsNullOrEmpty(path))
                File.WriteAllBytes(path, png);
            enabled = false;
            Trace("disabled");
        }
    }

    /// Runs after all geometry.
    public class FinalEffectScript : PictureEffectScript
    {
        protected override string Label { get { return "final"; } }

        void OnRenderImage(RenderTexture source, RenderTexture destination) { Receive(source, destination); }
    }

    /// Runs after the opaque geometry, before the transparent geometry is drawn.
    public class OpaqueEffectScript : PictureEffectScript
    {
        protected override string Label { get { return "opaque"; } }

        [ImageEffectOpaque]
        void OnRenderImage(RenderTexture source, RenderTexture destination) { Receive(source, destination); }
    }

    public class RenderObjectProbeScript : MonoBehaviour
    {
        static void Trace(string message) { Console.WriteLine("trace renderobject " + message); }

        void Start() { Trace("start"); }

        void Update() { Trace("frame"); }

        void OnRenderObject() { Trace("call"); }
    }
}
