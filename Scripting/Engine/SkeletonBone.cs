// The rest pose of one bone of an avatar's skeleton.
namespace OrvelEngine
{
    public struct SkeletonBone
    {
        public string name;
        public Vector3 position;
        public Quaternion rotation;
        public Vector3 scale;
        public int transformModified;
    }
}
