// A frame player holding at most one reference: adding replaces it.
namespace OrvelSpriteSheets
{
    public class SheetSingleFramePlayer : SheetFramePlayer
    {
        public override void AddFrame(SheetFrameRef frame)
        {
            if (frames.Count == 0)
                frames.Add(frame);
            else
                frames[0] = frame;
        }
    }
}
