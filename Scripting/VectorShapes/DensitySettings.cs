// Tuning values of a density controller.
using System;

namespace OrvelVectorShapes
{
    [Serializable]
    public class DensitySettings
    {
        public float antialiasingExponent = 1f;
        public float densityExponent = 0.5f;
        public float tiltWeight = 3f;
        public bool adjustDensity = true;
        public int maxVerticesPerSegment = 7;

        public DensitySettings Clone()
        {
            return new DensitySettings
            {
                antialiasingExponent = antialiasingExponent,
                densityExponent = densityExponent,
                tiltWeight = tiltWeight,
                adjustDensity = adjustDensity,
                maxVerticesPerSegment = maxVerticesPerSegment,
            };
        }
    }
}
