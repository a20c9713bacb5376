// What one import of a drawing owns: its element state, its definitions and gradients by
// identifier, the objects it made, its document and what it left out. Each import has its own, so imports never share them.
using System.Collections.Generic;
using System.Xml;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class ImportContext
    {
        public ImportElement root;
        public List<GameObject> createdObjects = new List<GameObject>();
        public readonly Dictionary<string, GradientRecord> gradients = new Dictionary<string, GradientRecord>();
        public readonly Dictionary<string, ImportDefinition> definitions = new Dictionary<string, ImportDefinition>();
        public readonly Dictionary<GradientRecord, GradientLimits> gradientLimits = new Dictionary<GradientRecord, GradientLimits>();
        public readonly Dictionary<GradientRecord, GradientGeometry> gradientGeometry = new Dictionary<GradientRecord, GradientGeometry>();
        public XmlDocument document;
        /// The elements being read, one inside the other (the walk's depth in the drawing and in
        /// the instances of its references).
        public int nesting;
        /// The instances of references being read (one at most: an instance holds none).
        public int instancing;
        public ImportWarnings warnings = new ImportWarnings("the drawing");
    }
}
