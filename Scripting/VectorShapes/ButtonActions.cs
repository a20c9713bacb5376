// What a shape button does: objects switched off and on, clones made, objects destroyed and
// components told of a click, and the feedback of its three events (click, hover enter, hover
// exit) with the tweens found for each. Data only; the button runs it.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTweening;

namespace OrvelVectorShapes
{
    [Serializable]
    public class ButtonActions
    {
        public List<GameObject> switchOff = new List<GameObject>();
        public List<GameObject> switchOn = new List<GameObject>();
        /// Cloned at the button's position.
        public List<GameObject> spawn = new List<GameObject>();
        /// Destroyed with their meshes.
        public List<GameObject> destroy = new List<GameObject>();
        /// Each gets the click message.
        public List<Component> messaged = new List<Component>();
        public ButtonFeedback click = new ButtonFeedback();
        public ButtonFeedback hoverEnter = new ButtonFeedback();
        public ButtonFeedback hoverExit = new ButtonFeedback();
        [NonSerialized]
        public List<Tweener> clickTweens = new List<Tweener>();
        [NonSerialized]
        public List<Tweener> hoverEnterTweens = new List<Tweener>();
        [NonSerialized]
        public List<Tweener> hoverExitTweens = new List<Tweener>();
        /// After a click the engine releases the assets nothing refers to any more.
        public bool unloadAssets;
        /// Set by other code to press the button; the button's next update clicks it once (and
        /// clears it). The button's own rules make the flag a request to click, not one to skip
        /// the next click.
        public bool clickRequested;

        /// Gives each feedback record without an owner the object.
        public void SetDefaultOwner(GameObject owner)
        {
            foreach (ButtonFeedback feedback in new[] { click, hoverEnter, hoverExit })
            {
                if (feedback != null && feedback.owner == null)
                    feedback.owner = owner;
            }
        }

        /// Makes what a record read from scene data may lack.
        internal void EnsureParts()
        {
            if (click == null)
                click = new ButtonFeedback();
            if (hoverEnter == null)
                hoverEnter = new ButtonFeedback();
            if (hoverExit == null)
                hoverExit = new ButtonFeedback();
            if (clickTweens == null)
                clickTweens = new List<Tweener>();
            if (hoverEnterTweens == null)
                hoverEnterTweens = new List<Tweener>();
            if (hoverExitTweens == null)
                hoverExitTweens = new List<Tweener>();
        }
    }
}
