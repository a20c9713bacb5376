// Flags that every magnet of one shape group shares, kept by the group.
using System;

namespace OrvelVectorShapes
{
    [Serializable]
    public class MagnetGroupFlags
    {
        /// The group's magnets deform only while this is set.
        public bool active;
        /// The affected points are drawn as gizmos.
        public bool showPoints;
        /// Stored and offered through the magnets; nothing reads it.
        public bool spareFlag;
        /// A magnet's set-up evens out the weights of points that several magnets share.
        public bool normalizeWeights;
    }
}
