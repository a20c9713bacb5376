// The base of the engine check classes: the objects a check made (destroyed after it), a main
// camera, shapes, the log entries of a check and tolerant comparisons.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class EngineChecks
    {
        const string kMainCameraTag = "MainCamera";
        readonly List<GameObject> m_Made = new List<GameObject>();
        readonly List<string> m_Log = new List<string>();
        bool m_Listening;

        public GameObject Make(string name)
        {
            var made = new GameObject(name);
            m_Made.Add(made);
            return made;
        }

        /// An orthographic camera of the size, tagged as the main camera.
        public Camera MakeMainCamera(float orthographicSize)
        {
            Camera camera = Make("Main Camera").AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = orthographicSize;
            camera.gameObject.tag = kMainCameraTag;
            return camera;
        }

        /// A shape on a new game object; its Start runs at the next frame.
        public VectorShape MakeShape(string name)
        {
            return Make(name).AddComponent<VectorShape>();
        }

        /// A shape whose spline is a counter-clockwise square of side 2 s around the
        /// origin, with corner points and no handles.
        public VectorShape MakeSquareShape(string name, float s)
        {
            VectorShape shape = MakeShape(name);
            shape.spline = Square(s);
            return shape;
        }

        public static ShapeSpline Square(float s)
        {
            var positions = new[] { new Vector3(-s, -s, 0f), new Vector3(s, -s, 0f), new Vector3(s, s, 0f), new Vector3(-s, s, 0f) };
            return new ShapeSpline(positions, new Vector3[8], new bool[4], new[] { 1f, 1f, 1f, 1f });
        }

        /// Records the log entries from now on.
        public void ListenToLog()
        {
            m_Listening = true;
            Application.RegisterLogCallback((condition, stackTrace, type) => m_Log.Add(condition));
        }

        public int CountLogged(string part)
        {
            int count = 0;
            foreach (string entry in m_Log)
            {
                if (entry.Contains(part))
                    ++count;
            }
            return count;
        }

        /// The entries logged since ListenToLog that hold the part, in order.
        public List<string> Logged(string part)
        {
            return m_Log.FindAll(entry => entry.Contains(part));
        }

        public void CleanUp()
        {
            if (m_Listening)
                Application.RegisterLogCallback(null);
            foreach (GameObject made in m_Made)
            {
                if (made != null)
                    DestroyMade(made);
            }
            m_Made.Clear();
        }

        static void DestroyMade(GameObject made)
        {
            OrvelEngine.Object.Destroy(made);
        }

        public static void Near(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            if (!((expected - actual).magnitude <= tolerance))
                Assert.Fail(what + ": expected " + Show(expected) + " but was " + Show(actual));
        }

        public static void Near(float expected, float actual, float tolerance, string what)
        {
            if (!(Math.Abs(expected - actual) <= tolerance))
                Assert.Fail(what + ": expected " + expected.ToString("R") + " but was " + actual.ToString("R"));
        }

        public static string Show(Vector3 v)
        {
            return "(" + v.x.ToString("R") + ", " + v.y.ToString("R") + ", " + v.z.ToString("R") + ")";
        }
    }
}
