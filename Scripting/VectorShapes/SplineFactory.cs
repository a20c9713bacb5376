// Turns shape components into spline interface objects; every entry point gives null for a
// missing shape.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class SplineFactory
    {
        public static ISpline Wrap(VectorShape shape)
        {
            if (shape == null)
                return null;
            var adapter = ScriptableObject.CreateInstance<VectorShapeSpline>();
            adapter.Initialize(shape);
            return adapter;
        }

        /// The shapes of the component's object and its children, in the engine's order.
        public static ISpline[] WrapAllInChildren(Component component)
        {
            if (component == null)
                return null;
            VectorShape[] shapes = ShapeHierarchy.InChildren<VectorShape>(component.gameObject);
            var splines = new ISpline[shapes.Length];
            for (int i = 0; i < shapes.Length; ++i)
                splines[i] = Wrap(shapes[i]);
            return splines;
        }

        public static ISpline WrapComponent(Component component)
        {
            if (component == null)
                return null;
            return Wrap(component.gameObject.GetComponent<VectorShape>());
        }

        /// Adds a new shape to the object and wraps it.
        public static ISpline AddShape(GameObject gameObject)
        {
            if (gameObject == null)
                return null;
            return Wrap(gameObject.AddComponent<VectorShape>());
        }

        public static ISpline WrapLookup(GameObject gameObject)
        {
            if (gameObject == null)
                return null;
            return Wrap(gameObject.GetComponent<VectorShape>());
        }
    }
}
