// The ranks a leaderboard query asks for: count ranks from `from` (1 is the first).
using System.Runtime.InteropServices;

namespace OrvelEngine.SocialPlatforms
{
    [StructLayout(LayoutKind.Sequential)]
    public struct Range
    {
        public int from;
        public int count;

        public Range(int fromValue, int valueCount)
        {
            from = fromValue;
            count = valueCount;
        }
    }
}
