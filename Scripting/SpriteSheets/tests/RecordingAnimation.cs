// A frame-list animation that only records the indices its playback shows, with the clock at
// each in frames of 1/60 s.
using System.Collections.Generic;
using OrvelEngine;
using OrvelSpriteSheets;

namespace OrvelSpriteSheetsTests
{
    public class RecordingAnimation : SheetAnimationBase
    {
        public int entries = 3;
        public readonly List<string> shown = new List<string>();

        public override void ShowFrame(int index)
        {
            shown.Add(index + "@" + Tick());
        }

        /// The clock in frames of 1/60 s.
        public static int Tick()
        {
            return (int)System.Math.Round(Time.time * 60.0);
        }

        public override void Refresh()
        {
        }

        public override void UpdateCollider()
        {
        }

        public override void ClearFrames()
        {
            entries = 0;
        }

        public override int LastIndex()
        {
            return entries - 1;
        }
    }
}
