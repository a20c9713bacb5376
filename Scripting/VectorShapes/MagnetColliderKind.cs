// The volume of a magnet: a sphere or a capsule collider.
namespace OrvelVectorShapes
{
    public enum MagnetColliderKind
    {
        Sphere = 0,
        Capsule = 1,
    }
}
