// What the game's engine tests share: product settings of their own below the run's device
// root (read before any behaviour wakes), silent clips and screen probes.
using System.IO;
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace GameEngineTests
{
    static class GameEngineHost
    {
        public static void UseTestSettings()
        {
            string path = Path.Combine(EngineHost.DeviceRoot, ProductSettings.FileName);
            File.WriteAllText(path, "AnalyticsKey = TEST-ANALYTICS-KEY-000\nStoreAppId = 1\n" +
                                    "RatingPageUrl = https://store.example.invalid/rate\nWebPageUrl = https://example.invalid/\n" +
                                    "AchievementIdPrefix = test.\nReminderSoundName = chime.caf\n" +
                                    "HashSuffix = engine-test-suffix1\n");
            ProductSettings.Load(path);
        }

        public static AudioClip SilentClip(string name)
        {
            Assert.IsTrue(EngineHost.CreateSilentAudioClip(name, 44100));
            foreach (Object clip in Resources.FindObjectsOfTypeAll(typeof(AudioClip)))
                if (clip.name == name)
                    return (AudioClip)clip;
            Assert.Fail("the clip " + name + " was not found");
            return null;
        }
    }

    /// A screen controller as the bootstrap sees one: it counts its enable and disable hooks.
    public class ScreenProbe : MonoBehaviour
    {
        public int enables;
        public int disables;

        void OnEnable()
        {
            ++enables;
        }

        void OnDisable()
        {
            ++disables;
        }
    }

    public class FirstScreenProbe : ScreenProbe
    {
    }

    public class SecondScreenProbe : ScreenProbe
    {
    }

    public class PopupScreenProbe : ScreenProbe
    {
    }
}
