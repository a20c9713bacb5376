// A component that works on a shape group of its object; a transform link asks that group to
// refresh after each step.
namespace OrvelVectorShapes
{
    public interface IShapeGroupHolder
    {
        ShapeGroup GetGroup();
    }
}
