// A component holding tween definitions that start when the component starts, each delayed and
// sped up by the set's own factors. Releasing a set is final.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTweening;

namespace OrvelSpriteSheets
{
    public abstract class TweenSetBase : MonoBehaviour
    {
        public List<TweenDefinition> definitions = new List<TweenDefinition>();
        public float extraDelay;
        public float timeScaleFactor = 1f;
        public bool released;

        void Start()
        {
            Tweens.Init(true, true, true);
            BeginStart();
            if (definitions == null)
                return;
            foreach (TweenDefinition definition in definitions)
            {
                if (definition == null)
                    continue;
                Tweener tween = definition.Start(extraDelay, timeScaleFactor);
                if (tween != null)
                    Started(tween);
            }
        }

        /// Before the first definition starts.
        protected virtual void BeginStart()
        {
        }

        /// A definition started a tween.
        protected virtual void Started(Tweener tween)
        {
        }

        public virtual void Release()
        {
            if (released)
                return;
            released = true;
            definitions = null;
        }

        public void ReleaseTweens()
        {
            Release();
        }

        /// Whether a definition has at least one enabled property.
        public bool HasEnabledProperties()
        {
            return CountDefinitionsWithEnabledProperties() > 0;
        }

        /// How many definitions have at least one enabled property.
        public int CountDefinitionsWithEnabledProperties()
        {
            int count = 0;
            if (definitions == null)
                return count;
            foreach (TweenDefinition definition in definitions)
            {
                if (definition != null && definition.HasEnabledProperty())
                    ++count;
            }
            return count;
        }
    }
}
