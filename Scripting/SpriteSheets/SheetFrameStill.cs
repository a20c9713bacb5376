// A frame animation that only ever shows its first entry and never plays on its own.
namespace OrvelSpriteSheets
{
    public class SheetFrameStill : SheetFrameAnimation
    {
        protected override void Start()
        {
        }

        public override void Refresh()
        {
            player.ApplyEntry(0);
            UpdateCollider();
            SetAlpha(alpha);
            RenameAfterPlayer();
        }
    }
}
