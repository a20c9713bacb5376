// What a shape button does: objects switched off and on, clones made, objects destroyed and
// components told of a click, and the feedback of its three phases (click, hover enter, hover
// exit) with the tweens found for each. Data only; the button runs it.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTweening;

namespace OrvelVectorShapes
{
    [Serializable]
    public class TriggerActionSet
    {
        public List<GameObject> deactivate = new List<GameObject>();
        public List<GameObject> activate = new List<GameObject>();
        /// Cloned at the button's position.
        public List<GameObject> spawn = new List<GameObject>();
        /// Destroyed with their meshes.
        public List<GameObject> destroy = new List<GameObject>();
        /// Each gets the click message.
        public List<Component> notify = new List<Component>();
        public TriggerPhase phase1 = new TriggerPhase();
        public TriggerPhase phase2 = new TriggerPhase();
        public TriggerPhase phase3 = new TriggerPhase();
        [NonSerialized]
        public List<Tweener> tweened1 = new List<Tweener>();
        [NonSerialized]
        public List<Tweener> tweened2 = new List<Tweener>();
        [NonSerialized]
        public List<Tweener> tweened3 = new List<Tweener>();
        /// After a click the engine releases the assets nothing refers to any more.
        public bool unloadAfter;
        /// Set by other code to press the button; the button's next update clicks it once.
        public bool clickRequested;

        /// Gives each phase without a receiver the object.
        public void SetDefaultReceiver(GameObject owner)
        {
            foreach (TriggerPhase phase in new[] { phase1, phase2, phase3 })
            {
                if (phase != null && phase.receiver == null)
                    phase.receiver = owner;
            }
        }

        /// Makes what a record read from scene data may lack.
        internal void EnsureParts()
        {
            if (phase1 == null)
                phase1 = new TriggerPhase();
            if (phase2 == null)
                phase2 = new TriggerPhase();
            if (phase3 == null)
                phase3 = new TriggerPhase();
            if (tweened1 == null)
                tweened1 = new List<Tweener>();
            if (tweened2 == null)
                tweened2 = new List<Tweener>();
            if (tweened3 == null)
                tweened3 = new List<Tweener>();
        }
    }
}
