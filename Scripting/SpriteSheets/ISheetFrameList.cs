// What frame references are added to.
namespace OrvelSpriteSheets
{
    public interface ISheetFrameList
    {
        void AddFrame(SheetFrameRef frame);
    }
}
