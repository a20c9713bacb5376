// A character's skeleton as its file describes it: bones in a tree with their setup pose,
// slots that draw one atlas image each on a bone, and named animations of bone keys. The file
// is text, one statement a line ('#' starts a comment, words apart by spaces):
//
//     bone NAME PARENT X Y ROTATION           PARENT "-" for a root bone; degrees
//     slot NAME BONE IMAGE WIDTH HEIGHT [RGB] [at X Y]
//                                             drawn in the order listed, later ones on top; RGB is
//                                             an optional tint, six hexadecimal digits; X Y the
//                                             image's centre in its bone's space (the origin
//                                             without), so a limb turns about its joint
//     animation NAME DURATION                 seconds
//     key BONE TIME X Y ROTATION              a key of the animation above, times ascending
//
// A bone's keys give its local pose at their times; between two keys it moves linearly, before
// the first and after the last it holds the nearest one.
using System;
using System.Collections.Generic;
using System.Globalization;

public sealed class SkeletonData
{
    public const string RootParent = "-";
    const string SlotForm = "a slot is \"slot NAME BONE IMAGE WIDTH HEIGHT [RGB] [at X Y]\"";

    public sealed class Bone
    {
        public string name;
        /// Index of the parent bone; -1 for a root.
        public int parent;
        public float x, y, rotation;
    }

    public sealed class Slot
    {
        public string name;
        public int bone;
        public string image;
        public float width, height;
        /// The image's centre in its bone's space.
        public float x, y;
        /// The image's tint, red, green and blue from 0 to 255; white without one.
        public int red = 255, green = 255, blue = 255;
    }

    public struct Key
    {
        public float time, x, y, rotation;
    }

    public sealed class Animation
    {
        public string name;
        public float duration;
        /// The keys of each keyed bone, by bone index.
        public readonly Dictionary<int, List<Key>> keys = new Dictionary<int, List<Key>>();
    }

    public readonly List<Bone> bones = new List<Bone>();
    public readonly List<Slot> slots = new List<Slot>();
    public readonly List<Animation> animations = new List<Animation>();
    /// Bone indices by name, filled as the bones are read: a file of many bones reads in time
    /// linear in its length.
    readonly Dictionary<string, int> m_BoneIndices = new Dictionary<string, int>();

    public int FindBone(string name)
    {
        int index;
        return name != null && m_BoneIndices.TryGetValue(name, out index) ? index : -1;
    }

    public Animation FindAnimation(string name)
    {
        foreach (Animation animation in animations)
            if (animation.name == name)
                return animation;
        return null;
    }

    /// Reads a skeleton file; null with the reason (naming the line) when it is not one.
    public static SkeletonData Parse(string text, out string error)
    {
        SkeletonData data = new SkeletonData();
        error = null;
        string[] lines = (text ?? "").Split('\n');
        for (int i = 0; i < lines.Length; ++i)
        {
            string line = lines[i];
            int comment = line.IndexOf('#');
            if (comment >= 0)
                line = line.Substring(0, comment);
            string[] words = line.Split(new[] {' ', '\t', '\r'}, StringSplitOptions.RemoveEmptyEntries);
            if (words.Length == 0)
                continue;
            string problem = data.ReadStatement(words);
            if (problem != null)
            {
                error = "line " + (i + 1) + ": " + problem;
                return null;
            }
        }
        if (data.bones.Count == 0)
        {
            error = "the skeleton has no bones";
            return null;
        }
        return data;
    }

    static bool ReadNumbers(string[] words, int first, float[] numbers)
    {
        for (int i = 0; i < numbers.Length; ++i)
        {
            float value;
            if (!float.TryParse(words[first + i], NumberStyles.Float, CultureInfo.InvariantCulture, out value) ||
                float.IsNaN(value) || float.IsInfinity(value))
                return false;
            numbers[i] = value;
        }
        return true;
    }

    string ReadStatement(string[] words)
    {
        switch (words[0])
        {
        case "bone":
        {
            float[] n = new float[3];
            if (words.Length != 6 || !ReadNumbers(words, 3, n))
                return "a bone is \"bone NAME PARENT X Y ROTATION\"";
            if (FindBone(words[1]) >= 0)
                return "the bone " + words[1] + " is named twice";
            int parent = words[2] == RootParent ? -1 : FindBone(words[2]);
            if (words[2] != RootParent && parent < 0)
                return "the parent bone " + words[2] + " comes later or not at all";
            m_BoneIndices.Add(words[1], bones.Count);
            bones.Add(new Bone {name = words[1], parent = parent, x = n[0], y = n[1], rotation = n[2]});
            return null;
        }
        case "slot":
        {
            float[] n = new float[2];
            float[] at = new float[2];
            int tint = 0xFFFFFF;
            int length = words.Length;
            if (length >= 9 && words[length - 3] == "at")
            {
                if (!ReadNumbers(words, length - 2, at))
                    return SlotForm;
                length -= 3;
            }
            if ((length != 6 && length != 7) || !ReadNumbers(words, 4, n) ||
                (length == 7 && (words[6].Length != 6 ||
                                 !int.TryParse(words[6], NumberStyles.AllowHexSpecifier, CultureInfo.InvariantCulture, out tint))))
                return SlotForm;
            int bone = FindBone(words[2]);
            if (bone < 0)
                return "the slot's bone " + words[2] + " is not named before it";
            slots.Add(new Slot {name = words[1], bone = bone, image = words[3], width = n[0], height = n[1], x = at[0], y = at[1],
                                red = (tint >> 16) & 0xFF, green = (tint >> 8) & 0xFF, blue = tint & 0xFF});
            return null;
        }
        case "animation":
        {
            float[] n = new float[1];
            if (words.Length != 3 || !ReadNumbers(words, 2, n) || n[0] <= 0f)
                return "an animation is \"animation NAME DURATION\" with a duration above 0";
            if (FindAnimation(words[1]) != null)
                return "the animation " + words[1] + " is named twice";
            animations.Add(new Animation {name = words[1], duration = n[0]});
            return null;
        }
        case "key":
        {
            float[] n = new float[4];
            if (words.Length != 6 || !ReadNumbers(words, 2, n))
                return "a key is \"key BONE TIME X Y ROTATION\"";
            if (animations.Count == 0)
                return "a key comes before any animation";
            int bone = FindBone(words[1]);
            if (bone < 0)
                return "the key's bone " + words[1] + " is not named";
            Animation animation = animations[animations.Count - 1];
            List<Key> keys;
            if (!animation.keys.TryGetValue(bone, out keys))
                animation.keys[bone] = keys = new List<Key>();
            if (keys.Count > 0 && n[0] < keys[keys.Count - 1].time)
                return "the keys of " + words[1] + " go back in time";
            keys.Add(new Key {time = n[0], x = n[1], y = n[2], rotation = n[3]});
            return null;
        }
        }
        return "unknown statement " + words[0];
    }

    /// A bone's keyed pose at the time.
    public static Key Sample(List<Key> keys, float time)
    {
        if (time <= keys[0].time)
            return keys[0];
        for (int i = 1; i < keys.Count; ++i)
        {
            Key b = keys[i];
            if (time > b.time)
                continue;
            Key a = keys[i - 1];
            float span = b.time - a.time;
            float t = span > 0f ? (time - a.time) / span : 1f;
            return new Key {time = time, x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t,
                            rotation = a.rotation + (b.rotation - a.rotation) * t};
        }
        return keys[keys.Count - 1];
    }
}
