// The space of a transform operation: the world, or the transform's own (local) axes.
namespace OrvelEngine
{
    public enum Space
    {
        World = 0,
        Self = 1
    }
}
