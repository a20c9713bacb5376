// What the game, its toolkit, the social platform and these tests keep in static fields for a
// whole run, started over before every test: each test of a whole run finds it as a run of that
// test alone does. The game's tables are read again first, as its other classes may read them.
using System;
using System.Reflection;
using OrvelTesting;

namespace GameEngineTests
{
    [SetUpFixture]
    public class GameRunState
    {
        [SetUp]
        public static void StartOver()
        {
            StaticState.StartOver(typeof(GameData));
            foreach (Assembly assembly in new[] { typeof(GameData).Assembly, typeof(GameRunState).Assembly })
                foreach (Type type in assembly.GetTypes())
                    if (type != typeof(GameData) && !type.IsGenericTypeDefinition)
                        StaticState.StartOver(type);
            SocialPlatformState.StartOver();
            StaticState.StartOver(typeof(UICamera));
            StaticState.StartOver(typeof(UIUtility));
            UIDebugOverlay.postedLines.Clear();
        }
    }
}
