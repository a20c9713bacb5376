// A record of a list that the interaction helpers search by its object.
namespace OrvelVectorShapes
{
    public interface IObjectRecord
    {
        OrvelEngine.Object GetRecordObject();
    }
}
