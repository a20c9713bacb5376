// A width and height in floats.
namespace OrvelSpriteSheets
{
    public struct SheetSize
    {
        public float width;
        public float height;

        public SheetSize(float width, float height)
        {
            this.width = width;
            this.height = height;
        }
    }
}
