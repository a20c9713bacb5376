// Behaviours the animation tests animate and whose events they fire.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelEngineAnimationTests
{
    /// A frame counter as the vector kit's frame animator keeps it: a float field a stepped curve drives.
    public class FrameStepper : MonoBehaviour
    {
        public float frameValue;
    }

    /// Records the events it receives with the firing event's values.
    public class EventListener : MonoBehaviour
    {
        public static readonly List<string> heard = new List<string>();
        public static AnimationEvent lastEvent;

        public void OnStep(AnimationEvent evt)
        {
            lastEvent = evt;
            heard.Add(evt.functionName + " " + evt.time + " " + evt.stringParameter + " " + evt.intParameter + " " +
                      (evt.animationState != null ? evt.animationState.name : "no state"));
        }
    }
}
