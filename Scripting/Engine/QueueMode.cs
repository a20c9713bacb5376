// When a queued clip starts: after the states before it complete, or at once.
namespace OrvelEngine
{
    public enum QueueMode
    {
        CompleteOthers = 0,
        PlayNow = 2
    }
}
