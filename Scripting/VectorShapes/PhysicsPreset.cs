// Stored collider settings, with the shape's own physics defaults.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class PhysicsPreset : ScriptableObject
    {
        public Object physicsMaterial;
        public Object physicsMaterial2D;
        public int physicsType;
        public int physicsVertexCount = 32;
        public float physicsDepth = 100f;
        public float physicsThickness = 1f;
        public float physicsOffset;
    }
}
