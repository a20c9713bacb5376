// Script components of the game's player runs: each prints "trace game ..." lines. The screen
// probe stands in slot 0 of the bootstrap's screens (its script carries that slot's class name).
using System;
using OrvelEngine;

namespace GamePlayerRun
{
    static class Trace
    {
        public static void Line(string message)
        {
            Console.WriteLine("trace game " + message);
        }
    }

    /// The first screen: prints when it is enabled, with the frame rate the game asked for.
    public class MainMenuScreen : MonoBehaviour
    {
        void OnEnable()
        {
            Trace.Line("screen0 enabled rate " + Application.targetFrameRate);
        }
    }

    /// Prints at the end of every frame whether the screens level's ready object exists.
    public class FrameProbe : MonoBehaviour
    {
        int m_Frame;

        void LateUpdate()
        {
            ++m_Frame;
            bool ready = GameObject.Find(AppBootstrap.ScreensReadyObjectName) != null;
            Trace.Line("frame " + m_Frame + " ready " + (ready ? "yes" : "no"));
        }
    }

    /// Prints the stored progress once the store has started, and keeps a score on the first run.
    public class ProgressProbe : MonoBehaviour
    {
        void Start()
        {
            int sessions = ProgressStore.GetSessionCount();
            Trace.Line("progress sessions " + sessions + " firstRun " + (ProgressStore.GetFirstRunDateTime().Length > 0 ? "set" : "empty") +
                       " sound " + ProgressStore.FloatText(ProgressStore.GetSoundVolume()) +
                       " music " + ProgressStore.FloatText(ProgressStore.GetMusicVolume()) +
                       " best " + ProgressStore.GetBestScore(0, 1));
            if (sessions == 1)
                ProgressStore.SubmitScore(0, 1, 30);
        }
    }

    /// Prints the language the language helper chose.
    public class LanguageProbe : MonoBehaviour
    {
        void Start()
        {
            Trace.Line("language " + LanguageHelper.CurrentLanguage + " table " + UIStringTable.Shared.activeLanguage +
                       " text " + LanguageHelper.Localize("Play"));
        }
    }
}
