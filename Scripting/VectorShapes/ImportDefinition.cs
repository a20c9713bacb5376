// A reusable definition found while importing a drawing.
namespace OrvelVectorShapes
{
    public class ImportDefinition
    {
        public string outerXml = "";
        public bool inClipContainer;
        public bool userSpaceUnits = true;

        public void CopyFrom(ImportDefinition other)
        {
            outerXml = other.outerXml;
            inClipContainer = other.inClipContainer;
            userSpaceUnits = other.userSpaceUnits;
        }
    }
}
