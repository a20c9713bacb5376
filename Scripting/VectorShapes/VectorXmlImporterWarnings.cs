// What the importer leaves out of a drawing, told through the drawing's warnings (ImportWarnings).
namespace OrvelVectorShapes
{
    public partial class VectorXmlImporter
    {
        /// A feature of the element being read is drawn without, or dropped: the drawing's
        /// warnings log it the first time its kind is met.
        void Dropped(string kind, string what)
        {
            if (m_Context != null)
                m_Context.warnings.Dropped(kind, what);
        }
    }
}
