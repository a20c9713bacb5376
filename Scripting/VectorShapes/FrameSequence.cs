// A named flip-book sequence of an animator: its frames in play order (a frame may come more than
// once), the spacing added to every frame's hold, and its own timer playback. The timer reads the
// device clock (the engine's real time since start-up, which a headless run advances by whole
// frames), so a run repeats.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    [Serializable]
    public class FrameSequence
    {
        public const string kDefaultName = "Frames";
        const double kMillisecondsPerSecond = 1000.0;

        static Comparison<GameObject> s_ByName;

        public FrameAnimator owner;
        public string name = kDefaultName;
        public List<AnimationFrame> frames = new List<AnimationFrame>();
        public bool expanded;
        public bool showFrames = true;
        /// The device clock's time (seconds) at which the current frame became visible.
        public float startTime;
        public bool playing;
        public int current;
        /// Seconds added to every frame's hold time.
        public float spacing = 0.1f;

        static float Now()
        {
            return Time.realtimeSinceStartup;
        }

        public bool IsPlaying()
        {
            return playing;
        }

        public void SetPlaying(bool on)
        {
            playing = on;
            if (on)
                startTime = Now();
        }

        public int CurrentIndex()
        {
            if (current >= frames.Count)
                current = 0;
            return current;
        }

        public void ShowFrame(int i)
        {
            current = i;
            if (owner != null && i >= 0 && i < frames.Count)
                owner.ShowFrame(frames[i]);
        }

        public void RemoveFrameAt(int i)
        {
            if (i < 0 || i >= frames.Count)
                return;
            AnimationFrame frame = frames[i];
            frames.RemoveAt(i);
            ReleaseFrame(frame);
        }

        /// Drops the frame from the owner's list when no other sequence of the owner uses it.
        public void ReleaseFrame(AnimationFrame frame)
        {
            if (owner == null)
                return;
            foreach (FrameSequence other in owner.sequences)
            {
                if (other != this && other != null && other.frames.Contains(frame))
                    return;
            }
            owner.frames.Remove(frame);
        }

        public void ReleaseAll()
        {
            foreach (AnimationFrame frame in frames.ToArray())
                ReleaseFrame(frame);
        }

        public void MoveUp(int i)
        {
            if (i > 0 && i < frames.Count)
                Move(i, i - 1);
        }

        public void MoveToTop(int i)
        {
            if (i > 0 && i < frames.Count)
                Move(i, 0);
        }

        public void MoveDown(int i)
        {
            if (i >= 0 && i < frames.Count - 1)
                Move(i, i + 1);
        }

        public void MoveToBottom(int i)
        {
            if (i >= 0 && i < frames.Count - 1)
                Move(i, frames.Count - 1);
        }

        void Move(int from, int to)
        {
            AnimationFrame frame = frames[from];
            frames.RemoveAt(from);
            frames.Insert(to, frame);
        }

        /// Adds the objects as frames, ordered by name.
        public void AddFrames(GameObject[] objects)
        {
            var ordered = new List<GameObject>(objects);
            if (s_ByName == null)
                s_ByName = (a, b) => string.Compare(a != null ? a.name : null, b != null ? b.name : null);
            ordered.Sort(s_ByName);
            foreach (GameObject gameObject in ordered)
                AddFrame(gameObject);
        }

        /// Adds the direct children of the parent as frames, ordered by name.
        public void AddChildFrames(GameObject parent)
        {
            Transform own = parent.transform;
            var children = new GameObject[own.childCount];
            for (int i = 0; i < children.Length; ++i)
                children[i] = own.GetChild(i).gameObject;
            AddFrames(children);
        }

        /// Appends the object's frame: the owner's when it has one (even when this sequence holds
        /// it already), else a new one that the owner's list gets too.
        public void AddFrame(GameObject gameObject)
        {
            AnimationFrame known = InteractionHelpers.FindByObject(owner.frames, gameObject);
            if (known != null)
            {
                frames.Add(known);
                return;
            }
            AnimationFrame own = InteractionHelpers.FindByObject(frames, gameObject);
            if (own != null)
            {
                owner.frames.Add(own);
                RefreshIndex(own);
                return;
            }
            var frame = new AnimationFrame(gameObject);
            frames.Add(frame);
            owner.frames.Add(frame);
            RefreshIndex(frame);
        }

        public void RefreshIndex(AnimationFrame frame)
        {
            frame.index = owner.frames.IndexOf(frame);
        }

        /// Timer playback: shows the next frame once the current one has been visible for its
        /// hold plus the spacing (measured in whole milliseconds).
        public void Tick()
        {
            if (!playing || frames.Count == 0)
                return;
            float now = Now();
            double elapsed = Math.Floor((now - startTime) * kMillisecondsPerSecond) / kMillisecondsPerSecond;
            if (elapsed < frames[CurrentIndex()].hold + spacing)
                return;
            Advance();
            startTime = now;
        }

        public void Advance()
        {
            ShowFrame(current + 1 < frames.Count ? current + 1 : 0);
        }
    }
}
