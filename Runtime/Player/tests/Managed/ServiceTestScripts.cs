// Script components of the player's tests of the application services: preferences kept across
// runs, quitting and cancelling, the game clock, the application queries and the log callback.
// Each prints "trace <label> <message>" lines that the tests read from the player's output.
using System;
using System.Globalization;
using System.IO;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class PreferencesScript : MonoBehaviour
    {
        static void Trace(string message) { Console.WriteLine("trace prefs " + message); }

        void Start()
        {
            Trace("read " + PlayerPrefs.GetInt("a_b", -1) + " " +
                  PlayerPrefs.GetFloat("f", -1.0f).ToString("F2", CultureInfo.InvariantCulture) + " " +
                  PlayerPrefs.GetInt("f", 7) + " " + PlayerPrefs.GetString("s", "none") + " " +
                  PlayerPrefs.GetString("a_b", "dflt") + " " + PlayerPrefs.HasKey("f"));
            if (!PlayerPrefs.HasKey("f"))
            {
                PlayerPrefs.SetInt("a@b", 5);
                PlayerPrefs.SetFloat("f", 0.5f);
                PlayerPrefs.SetString("s", "text");
                PlayerPrefs.Save();
                Trace("written");
            }
            else
            {
                PlayerPrefs.DeleteAll();
                Trace("deleted " + PlayerPrefs.HasKey("f") + " " + PlayerPrefs.HasKey("a_b"));
            }
        }
    }

    // Counts its quits in the preferences from OnApplicationQuit, OnDisable and OnDestroy, which
    // the quit runs after its last frame, without saving them itself.
    public class QuitSavingScript : MonoBehaviour
    {
        static void Trace(string message) { Console.WriteLine("trace saved " + message); }

        static void Count(string key)
        {
            PlayerPrefs.SetInt(key, PlayerPrefs.GetInt(key, 0) + 1);
            Trace(key);
        }

        void Start()
        {
            Trace("read " + PlayerPrefs.GetInt("quit", 0) + " " + PlayerPrefs.GetInt("disabled", 0) + " " +
                  PlayerPrefs.GetInt("destroyed", 0));
        }

        void OnApplicationQuit() { Count("quit"); }

        void OnDisable() { Count("disabled"); }

        void OnDestroy() { Count("destroyed"); }
    }

    // Traces each pause message it gets.
    public class PauseCountingScript : MonoBehaviour
    {
        void OnApplicationPause(bool paused) { Console.WriteLine("trace pause " + paused); }
    }

    public class QuittingScript : MonoBehaviour
    {
        int m_Frame;

        static void Trace(string message) { Console.WriteLine("trace quit " + message); }

        void Update()
        {
            ++m_Frame;
            Trace("frame " + m_Frame + " time " + Time.time.ToString("F3", CultureInfo.InvariantCulture) + " delta " +
                  Time.deltaTime.ToString("F3", CultureInfo.InvariantCulture));
            if (m_Frame == 2)
            {
                Application.Quit();
                Application.CancelQuit();
            }
            if (m_Frame == 4)
                Application.Quit();
        }

        void OnApplicationQuit() { Trace("OnApplicationQuit"); }
    }

    public class ApplicationQueriesScript : MonoBehaviour
    {
        int m_Frame;

        static void Trace(string message) { Console.WriteLine("trace app " + message); }

        void Start()
        {
            Application.RegisterLogCallback(OnLog);
            Trace("platform " + Application.platform + " player " + Application.isPlayer + " editor " +
                  Application.isEditor + " web " + Application.isWebPlayer);
            Trace("levels " + Application.levelCount + " loaded " + Application.loadedLevel);
            Trace("progress " + Application.GetStreamProgressForLevel(-1) + " " +
                  Application.GetStreamProgressForLevel(0) + " " +
                  Application.GetStreamProgressForLevel(Application.levelCount) + " " +
                  Application.GetStreamProgressForLevel("no such level"));
            Trace("authorization " + Application.HasUserAuthorization(0) + " " +
                  Application.GetUserAuthorizationRequestMode());
            Trace("unknown level gives null " + (Application.LoadLevelAsync("nope") == null));
            string documents = Application.persistentDataPath;
            Trace("documents " + (documents.Length > 0 && Directory.Exists(documents) &&
                                  documents == Application.persistentDataPath));
            Application.CaptureScreenshot("../outside.png");
            Application.CaptureScreenshot("/outside.png", 2);
            Application.ExternalCall("f", 1, "a");
            Debug.LogWarning("a script warning");
            Display main = Display.main;
            Trace("displays " + Display.displays.Length + " main " + main.systemWidth + "x" + main.systemHeight +
                  " rendering " + main.renderingWidth + "x" + main.renderingHeight);
            Display unknown = new Display(new IntPtr(0x1234));
            Trace("unknown display " + unknown.systemWidth + "x" + unknown.renderingHeight);
        }

        void Update()
        {
            if (++m_Frame == 2)
                throw new InvalidOperationException("update failed");
        }

        static void OnLog(string message, string stackTrace, LogType type)
        {
            string firstFrame = stackTrace.Split('\n')[0];
            Trace("log " + type + " " + message.Split('\n')[0] + " | " + firstFrame);
        }
    }
}
