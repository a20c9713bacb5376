// Queries against the 2D physics world. The ray intersection takes each 2D collider in the plane
// z = its depth and reports what a 3D ray (a camera's, for instance) meets, nearest first.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public class Physics2D
    {
        /// Fills the results with the hits nearest along the ray (at most its length) and returns
        /// how many it wrote; distance and fraction are the ray parameter over the distance.
        public static int GetRayIntersectionNonAlloc(Ray ray, RaycastHit2D[] results,
                                                     float distance = float.PositiveInfinity,
                                                     int layerMask = Physics.kDefaultRaycastLayers)
        {
            return INTERNAL_CALL_GetRayIntersectionNonAlloc(ref ray, results, distance, layerMask);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_GetRayIntersectionNonAlloc(ref Ray ray, RaycastHit2D[] results, float distance,
                                                                   int layerMask);
    }
}
