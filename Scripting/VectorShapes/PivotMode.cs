// What a group pivot tool's ApplyMode does.
namespace OrvelVectorShapes
{
    public enum PivotMode
    {
        GroupCenter = 0,
        MarkerObject = 1,
        MemberCenters = 2,
        MarkerHierarchy = 3,
        StoredPosition = 4,
    }
}
