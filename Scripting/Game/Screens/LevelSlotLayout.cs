// Where the level selection puts the buttons of a mode's levels: the levels the mode has keep
// their order and sit together in the middle of the scene's six slots.
using OrvelEngine;

public static class LevelSlotLayout
{
    public const int SlotCount = GameData.LevelCount;
    /// The slot of a level the mode does not have.
    public const int NoSlot = -1;

    /// The first slot used by `count` levels: (6 - count) / 2 truncated towards zero.
    public static int FirstSlot(int count)
    {
        return (SlotCount - Mathf.Clamp(count, 0, SlotCount)) / 2;
    }

    /// The slot of each level (NoSlot for the levels not present), levels by index.
    public static int[] SlotsOf(bool[] present)
    {
        int count = 0;
        for (int level = 0; level < present.Length; ++level)
            if (present[level])
                ++count;
        int[] slots = new int[present.Length];
        int next = FirstSlot(count);
        for (int level = 0; level < present.Length; ++level)
            slots[level] = present[level] ? next++ : NoSlot;
        return slots;
    }

    /// The slots of a mode's levels, as the game's tables list them.
    public static int[] SlotsOfMode(int mode)
    {
        bool[] present = new bool[SlotCount];
        for (int level = 0; level < SlotCount; ++level)
            present[level] = GameData.HasLevel(mode, level);
        return SlotsOf(present);
    }
}
