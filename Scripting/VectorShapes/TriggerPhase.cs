// The feedback of one phase of a shape button (click, hover enter or hover exit): its sound,
// the id of its tweens and the object whose tween sets hold them, and how they play.
using System;
using OrvelEngine;

namespace OrvelVectorShapes
{
    [Serializable]
    public class TriggerPhase
    {
        public AudioSource sound;
        /// The id of the phase's tweens.
        public string message = string.Empty;
        /// The object whose tween sets started the phase's tweens; the button's own object when unset.
        public GameObject receiver;
        public bool playBackwards;
        /// Backwards from their end, forwards from their start (otherwise from where they stand).
        public bool fromEnd;
    }
}
