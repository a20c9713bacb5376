// A sprite showing one named frame on the mesh of a skinned renderer: the named sprite with
// the skinned renderer as its mesh holder.
using OrvelEngine;

namespace OrvelSpriteSheets
{
    public class SheetSkinnedSprite : SheetSprite
    {
        public override Mesh GetMesh()
        {
            return GetComponent<SkinnedMeshRenderer>().sharedMesh;
        }

        public override void SetMesh(Mesh mesh)
        {
            GetComponent<SkinnedMeshRenderer>().sharedMesh = mesh;
        }
    }
}
