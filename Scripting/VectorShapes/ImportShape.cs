// One shape made by the importer.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ImportShape : ScriptableObject
    {
        public ISpline spline;
        public GameObject gameObject;
        public bool closed;
        public bool isLine;

        public static ImportShape Create()
        {
            return CreateInstance(typeof(ImportShape)) as ImportShape;
        }
    }
}
