// A gizmo sink that records what the kit's drawers draw: lines with their colours, spheres
// (solid or wire) with theirs, and icons.
using System.Collections.Generic;
using OrvelEngine;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public sealed class GizmoRecorder : IGizmoLines
    {
        public struct Sphere
        {
            public Vector3 center;
            public float radius;
            public bool wire;
            public Color colour;
        }

        public struct Icon
        {
            public Vector3 center;
            public string name;
        }

        public Color colour;
        public readonly List<Vector3[]> lines = new List<Vector3[]>();
        public readonly List<Color> colours = new List<Color>();
        public readonly List<Sphere> spheres = new List<Sphere>();
        public readonly List<Icon> icons = new List<Icon>();

        /// A new recorder, installed as the kit's sink until Restore.
        public static GizmoRecorder Install()
        {
            var recorder = new GizmoRecorder();
            VectorShape.SetGizmoLines(recorder);
            return recorder;
        }

        public static void Restore()
        {
            VectorShape.SetGizmoLines(null);
        }

        public void SetColor(Color c)
        {
            colour = c;
        }

        public void DrawLine(Vector3 from, Vector3 to)
        {
            lines.Add(new[] { from, to });
            colours.Add(colour);
        }

        public void DrawSphere(Vector3 center, float radius)
        {
            spheres.Add(new Sphere { center = center, radius = radius, wire = false, colour = colour });
        }

        public void DrawWireSphere(Vector3 center, float radius)
        {
            spheres.Add(new Sphere { center = center, radius = radius, wire = true, colour = colour });
        }

        public void DrawIcon(Vector3 center, string name)
        {
            icons.Add(new Icon { center = center, name = name });
        }

        /// The lines drawn in the colour.
        public int Count(Color c)
        {
            int n = 0;
            foreach (Color drawn in colours)
            {
                if (drawn == c)
                    ++n;
            }
            return n;
        }
    }
}
