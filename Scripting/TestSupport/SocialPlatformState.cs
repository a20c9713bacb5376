// The social platform's records (the local player, the callbacks, the loaded lists and
// leaderboards) as a new run finds them; the leaderboards it held are released first. The host
// starts the game service itself over between tests.
using System.Collections.Generic;
using System.Reflection;
using OrvelEngine.SocialPlatforms.GameCenter;

namespace OrvelTesting
{
    public static class SocialPlatformState
    {
        public static void StartOver()
        {
            FieldInfo boards = typeof(GameCenterPlatform).GetField("s_Leaderboards", BindingFlags.Static | BindingFlags.NonPublic);
            foreach (GcLeaderboard board in new List<GcLeaderboard>((List<GcLeaderboard>)boards.GetValue(null)))
                board.Dispose();
            StaticState.StartOver(typeof(GameCenterPlatform));
        }
    }
}
