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
        public ImportWarnings warnings = new ImportWarnings("the drawing");
    }
}
