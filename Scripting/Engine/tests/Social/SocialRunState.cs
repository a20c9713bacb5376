// The social platform's records started over before every test: each test of a whole run finds
// them as a run of that test alone does (signed out, no leaderboards, no callbacks).
using OrvelTesting;

namespace OrvelEngineSocialTests
{
    [SetUpFixture]
    public class SocialRunState
    {
        [SetUp]
        public static void StartOver()
        {
            SocialPlatformState.StartOver();
        }
    }
}
