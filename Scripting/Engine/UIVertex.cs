// One vertex of generated UI geometry, laid out as the native text vertex (24 bytes) so that
// generated vertices are copied bit for bit.
namespace OrvelEngine
{
    public struct UIVertex
    {
        public Vector3 position;
        public Color32 color;
        public Vector2 uv0;
    }
}
