// Raised by the importer's walk when a drawing nests its elements (through its groups and
// containers, or through references instantiated inside one another) deeper than the walk reads;
// the import that meets it is refused.
using System;

namespace OrvelVectorShapes
{
    public class DrawingTooDeepException : Exception
    {
        public DrawingTooDeepException(int levels)
            : base("its elements nest deeper than the " + levels + " levels the importer reads")
        {
        }
    }
}
