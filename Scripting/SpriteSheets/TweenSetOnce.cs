// A tween set whose release takes its game object away.
namespace OrvelSpriteSheets
{
    public class TweenSetOnce : TweenSetBase
    {
        public override void Release()
        {
            if (released)
                return;
            base.Release();
            if (gameObject != null)
                Destroy(gameObject);
        }
    }
}
