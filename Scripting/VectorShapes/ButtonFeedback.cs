// The feedback of one event of a shape button (click, hover enter or hover exit): its sound,
// the id of its tweens and the object whose tween sets hold them, and how they play.
using System;
using OrvelEngine;

namespace OrvelVectorShapes
{
    [Serializable]
    public class ButtonFeedback
    {
        public AudioSource sound;
        /// The id of the event's tweens.
        public string tweenId = string.Empty;
        /// The object whose tween sets started the event's tweens; the button's own object when unset.
        public GameObject owner;
        public bool playBackwards;
        /// Backwards from their end, forwards from their start (otherwise from where they stand).
        public bool fromEnd;
    }
}
