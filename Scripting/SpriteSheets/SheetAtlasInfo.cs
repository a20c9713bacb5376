// An atlas's meta record.
namespace OrvelSpriteSheets
{
    public sealed class SheetAtlasInfo
    {
        public int version;
        public SheetSize atlasSize;
        public SheetSize textureSize;
        public float scale;
    }
}
