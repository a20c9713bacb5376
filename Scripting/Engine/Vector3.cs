// A three-component float vector, laid out in memory as the engine's native Vector3f.
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Vector3
    {
        public float x;
        public float y;
        public float z;

        public Vector3(float x, float y, float z)
        {
            this.x = x;
            this.y = y;
            this.z = z;
        }
    }
}
