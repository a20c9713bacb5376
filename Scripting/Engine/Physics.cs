// Ray queries against the 3D physics scene: the closest hit, or every hit in the scene's order.
// A layer mask selects layer n with bit n; by default every layer but "Ignore Raycast" is hit.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public class Physics
    {
        public const int kIgnoreRaycastLayer = 1 << 2;
        public const int kDefaultRaycastLayers = ~kIgnoreRaycastLayer;
        public const int kAllLayers = ~0;

        public static bool Raycast(Vector3 origin, Vector3 direction, float distance = float.PositiveInfinity,
                                   int layerMask = kDefaultRaycastLayers)
        {
            RaycastHit hitInfo;
            return Internal_Raycast(origin, direction, out hitInfo, distance, layerMask);
        }

        public static bool Raycast(Vector3 origin, Vector3 direction, out RaycastHit hitInfo,
                                   float distance = float.PositiveInfinity, int layerMask = kDefaultRaycastLayers)
        {
            return Internal_Raycast(origin, direction, out hitInfo, distance, layerMask);
        }

        public static bool Raycast(Ray ray, float distance = float.PositiveInfinity, int layerMask = kDefaultRaycastLayers)
        {
            RaycastHit hitInfo;
            return Internal_Raycast(ray.origin, ray.direction, out hitInfo, distance, layerMask);
        }

        public static bool Raycast(Ray ray, out RaycastHit hitInfo, float distance = float.PositiveInfinity,
                                   int layerMask = kDefaultRaycastLayers)
        {
            return Internal_Raycast(ray.origin, ray.direction, out hitInfo, distance, layerMask);
        }

        public static RaycastHit[] RaycastAll(Ray ray, float distance = float.PositiveInfinity,
                                              int layerMask = kDefaultRaycastLayers)
        {
            return RaycastAll(ray.origin, ray.direction, distance, layerMask);
        }

        public static RaycastHit[] RaycastAll(Vector3 origin, Vector3 direction, float distance = float.PositiveInfinity,
                                              int layerMask = kDefaultRaycastLayers)
        {
            return INTERNAL_CALL_RaycastAll(ref origin, ref direction, distance, layerMask);
        }

        static bool Internal_Raycast(Vector3 origin, Vector3 direction, out RaycastHit hitInfo, float distance,
                                     int layerMask)
        {
            return INTERNAL_CALL_Internal_Raycast(ref origin, ref direction, out hitInfo, distance, layerMask);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_Internal_Raycast(ref Vector3 origin, ref Vector3 direction,
                                                          out RaycastHit hitInfo, float distance, int layerMask);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern RaycastHit[] INTERNAL_CALL_RaycastAll(ref Vector3 origin, ref Vector3 direction, float distance,
                                                            int layerMask);
    }
}
