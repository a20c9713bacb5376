// The animation tracks of a skeleton: each track plays one animation, looping or holding its
// last pose, at the state's time scale; higher tracks pose the bones they key after lower ones.
// Clearing a track leaves the bones where it put them.
using System.Collections.Generic;
using OrvelEngine;

public sealed class SkeletonAnimationState
{
    public sealed class TrackEntry
    {
        public SkeletonData.Animation animation;
        public bool loop;
        /// Seconds played, time scale applied.
        public float time;

        public string AnimationName
        {
            get { return animation.name; }
        }

        /// The time within the animation: wrapped when looping, held at the end otherwise.
        public float AnimationTime
        {
            get
            {
                float duration = animation.duration;
                if (loop)
                    return time % duration;
                return Mathf.Min(time, duration);
            }
        }
    }

    readonly SkeletonData m_Data;
    /// By track, lowest first; walked by index so that a frame's advance and pose allocate nothing.
    readonly SortedList<int, TrackEntry> m_Tracks = new SortedList<int, TrackEntry>();

    public float TimeScale = 1f;

    public SkeletonAnimationState(SkeletonData data)
    {
        m_Data = data;
    }

    /// The entry playing on the track; null for an empty track.
    public TrackEntry GetCurrent(int track)
    {
        TrackEntry entry;
        return m_Tracks.TryGetValue(track, out entry) ? entry : null;
    }

    public void ClearTrack(int track)
    {
        m_Tracks.Remove(track);
    }

    public void ClearTracks()
    {
        m_Tracks.Clear();
    }

    /// Starts the named animation on the track from its beginning; an unknown name is logged and
    /// leaves the track as it was.
    public TrackEntry SetAnimation(int track, string animationName, bool loop)
    {
        SkeletonData.Animation animation = m_Data != null ? m_Data.FindAnimation(animationName) : null;
        if (animation == null)
        {
            Debug.LogError("The skeleton has no animation " + animationName);
            return null;
        }
        TrackEntry entry = new TrackEntry {animation = animation, loop = loop};
        m_Tracks[track] = entry;
        return entry;
    }

    /// Moves every track on by the frame time times the time scale.
    public void Advance(float deltaTime)
    {
        float step = deltaTime * TimeScale;
        IList<TrackEntry> entries = m_Tracks.Values;
        for (int i = 0; i < entries.Count; ++i)
            entries[i].time += step;
    }

    /// Poses the keyed bones of every track, lowest track first.
    public void Apply(SkeletonPose pose)
    {
        IList<TrackEntry> entries = m_Tracks.Values;
        for (int i = 0; i < entries.Count; ++i)
        {
            TrackEntry entry = entries[i];
            float time = entry.AnimationTime;
            foreach (KeyValuePair<int, List<SkeletonData.Key>> keyed in entry.animation.keys)
                pose.SetBone(keyed.Key, SkeletonData.Sample(keyed.Value, time));
        }
    }
}
