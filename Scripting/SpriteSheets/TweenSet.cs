// A tween set that keeps the tweens it started, for the buttons that play them again.
using System.Collections.Generic;
using OrvelTweening;

namespace OrvelSpriteSheets
{
    public class TweenSet : TweenSetBase
    {
        [System.NonSerialized]
        public List<Tweener> tweens;

        protected override void BeginStart()
        {
            tweens = new List<Tweener>();
        }

        protected override void Started(Tweener tween)
        {
            tweens.Add(tween);
        }

        public override void Release()
        {
            if (released)
                return;
            base.Release();
            tweens = null;
            Destroy(this);
        }
    }
}
