// What of a gradient element the importer's two-colour gradient leaves out, kept per gradient of
// an import so that the shapes that use it can say so. A gradient that refers to another takes
// what it does not state itself (its stops, units and spread) from that one.
namespace OrvelVectorShapes
{
    public class GradientLimits
    {
        /// The gradient's stop elements.
        public int stops;
        /// Its gradientUnits value; null when it states none.
        public string units;
        /// Its spreadMethod value; null when it states none.
        public string spread;
        /// Its gradient transform holds functions other than matrices and translations.
        public bool partialTransform;
        /// Its gradient transform skews it, or scales it unevenly, where its two-colour gradient
        /// cannot follow.
        public bool skewingTransform;
        /// The gradient it refers to when none was read before it; null otherwise.
        public string unreadReference;

        public void TakeUnstatedFrom(GradientLimits source)
        {
            if (stops == 0)
                stops = source.stops;
            if (units == null)
                units = source.units;
            if (spread == null)
                spread = source.spread;
        }
    }
}
