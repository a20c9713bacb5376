// The state of the element being imported, passed down the element tree.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ImportElement : ScriptableObject
    {
        public string id = "";
        public List<ImportShape> shapes = new List<ImportShape>();
        public Transform parent;
        public ImportStyle style = ImportStyle.Create();
        public GradientRecord gradient;
        public string styleText = "";
        public string transformText;
        public string clipReference = "";
        public string unitsText = "";
        public int pointIndex;
        public Vector3 currentPoint;
        public int groupCounter;
        public int shapeCounter;

        public static ImportElement Create()
        {
            return CreateInstance(typeof(ImportElement)) as ImportElement;
        }

        public void AddShape(ImportShape shape)
        {
            shapes.Add(shape);
        }

        /// Raises the list's index error when no shape was added.
        public ImportShape GetLastShape()
        {
            return shapes[shapes.Count - 1];
        }

        public int GetLastShapeIndex()
        {
            return shapes.Count - 1;
        }
    }
}
