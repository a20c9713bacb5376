// The running application: quitting, level loading, the application's folders and URLs, the
// platform and device language, the frame-rate target and the log callback. The engine forwards
// each log entry to CallLogCallback, which hands it to the script's registered handler.
using System;
using System.Collections;
using System.Globalization;
using System.Runtime.CompilerServices;
using System.Text;

namespace OrvelEngine
{
    public sealed class Application
    {
        public delegate void LogCallback(string condition, string stackTrace, LogType type);

        static volatile LogCallback s_LogHandler;

        // Literals of the host page's script language; the separator and the list's closing
        // mark are those of stack-trace frames.
        const string kNullLiteral = "null";
        const string kArgumentSeparator = ", ";
        const string kListPrefix = "[";
        const string kListSuffix = "]";
        const string kQuoteCharLiteral = "'\"'";
        static readonly string[][] kEscapes = {
            new[] { "\\", "\\\\" }, new[] { "\"", "\\\"" }, new[] { "\n", "\\n" }, new[] { "\r", "\\r" }
        };
        static readonly string[] kRemovedCharacters = { "\0", "\u2028", "\u2029" };

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void Quit();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CancelQuit();

        public static extern int loadedLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string loadedLevelName
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static void LoadLevel(int index)
        {
            LoadLevelAsync(null, index, false, true);
        }

        public static void LoadLevel(string name)
        {
            LoadLevelAsync(name, -1, false, true);
        }

        public static AsyncOperation LoadLevelAsync(int index)
        {
            return LoadLevelAsync(null, index, false, false);
        }

        public static AsyncOperation LoadLevelAsync(string levelName)
        {
            return LoadLevelAsync(levelName, -1, false, false);
        }

        public static AsyncOperation LoadLevelAdditiveAsync(int index)
        {
            return LoadLevelAsync(null, index, true, false);
        }

        public static AsyncOperation LoadLevelAdditiveAsync(string levelName)
        {
            return LoadLevelAsync(levelName, -1, true, false);
        }

        public static void LoadLevelAdditive(int index)
        {
            LoadLevelAsync(null, index, true, true);
        }

        public static void LoadLevelAdditive(string name)
        {
            LoadLevelAsync(name, -1, true, true);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern AsyncOperation LoadLevelAsync(string monoLevelName, int index, bool additive,
                                                    bool mustCompleteNextFrame);

        public static extern bool isLoadingLevel
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern int levelCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static float GetStreamProgressForLevel(string levelName)
        {
            return GetStreamProgressForLevelByName(levelName);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float GetStreamProgressForLevel(int levelIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float GetStreamProgressForLevelByName(string levelName);

        public static extern int streamedBytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static bool CanStreamedLevelBeLoaded(string levelName)
        {
            return CanStreamedLevelBeLoadedByName(levelName);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool CanStreamedLevelBeLoaded(int levelIndex);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool CanStreamedLevelBeLoadedByName(string levelName);

        public static extern bool isPlaying
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern bool isEditor
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern bool isWebPlayer
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static bool isPlayer
        {
            get { return !isEditor; }
        }

        public static extern RuntimePlatform platform
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        /// The file is written below the Documents folder when the next frame is presented; a
        /// name that leaves that folder is refused.
        public static void CaptureScreenshot(string filename)
        {
            CaptureScreenshot(filename, 0);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CaptureScreenshot(string filename, int superSize);

        /// Keeps the object alive across the next level load.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void DontDestroyOnLoad(Object target);

        public static extern bool runInBackground
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern string dataPath
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string streamingAssetsPath
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string persistentDataPath
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string temporaryCachePath
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string srcValue
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string absoluteURL
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static string absoluteURLAlias
        {
            get { return absoluteURL; }
        }

        public static void ExternalCall(string functionName, params object[] args)
        {
            Internal_ExternalCall(BuildCallText(functionName, args));
        }

        public static void ExternalEval(string script)
        {
            if (script.Length > 0 && script[script.Length - 1] != ';')
                script += ";";
            Internal_ExternalCall(script);
        }

        static string BuildCallText(string functionName, object[] args)
        {
            StringBuilder builder = new StringBuilder();
            builder.Append(functionName);
            builder.Append("(");
            for (int i = 0; i < args.Length; i++)
            {
                if (i != 0)
                    builder.Append(kArgumentSeparator);
                builder.Append(ToScriptLiteral(args[i]));
            }
            builder.Append(")");
            builder.Append(";");
            return builder.ToString();
        }

        static string ToScriptLiteral(object o)
        {
            if (o == null)
                return kNullLiteral;
            string text = o as string;
            if (text != null)
            {
                foreach (string[] escape in kEscapes)
                    text = text.Replace(escape[0], escape[1]);
                foreach (string removed in kRemovedCharacters)
                    text = text.Replace(removed, "");
                return "\"" + text + "\"";
            }
            if (o is int || o is short || o is uint || o is ushort || o is byte)
                return o.ToString();
            if (o is float)
                return ((float)o).ToString(NumberFormatInfo.InvariantInfo);
            if (o is double)
                return ((double)o).ToString(NumberFormatInfo.InvariantInfo);
            if (o is char)
                return (char)o == '"' ? kQuoteCharLiteral : "\"" + o.ToString() + "\"";
            IList list = o as IList;
            if (list != null)
            {
                StringBuilder builder = new StringBuilder();
                builder.Append(kListPrefix);
                for (int i = 0; i < list.Count; i++)
                {
                    if (i != 0)
                        builder.Append(kArgumentSeparator);
                    builder.Append(ToScriptLiteral(list[i]));
                }
                builder.Append(kListSuffix);
                return builder.ToString();
            }
            return ToScriptLiteral(o.ToString());
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_ExternalCall(string script);

        public static extern string orvelVersion
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int GetBuildOrvelVersion();

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal static extern int GetNumericOrvelVersion(string version);

        public static extern bool webSecurityEnabled
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern string webSecurityHostUrl
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void OpenURL(string url);

        /// A test of crash handling: 0 faults, 1 logs a fatal error and returns, 2 aborts.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void CommitSuicide(int mode);

        public static extern int targetFrameRate
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern SystemLanguage systemLanguage
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        /// Receives every log entry of the main thread from now on; null removes the handler.
        public static void RegisterLogCallback(LogCallback handler)
        {
            s_LogHandler = handler;
            SetLogCallbackDefined(handler != null, false);
        }

        /// Receives every log entry of any thread; the handler must guard its own state.
        public static void RegisterLogCallbackThreaded(LogCallback handler)
        {
            s_LogHandler = handler;
            SetLogCallbackDefined(handler != null, true);
        }

        static void CallLogCallback(string message, string stackTrace, LogType type)
        {
            LogCallback handler = s_LogHandler;
            if (handler != null)
                handler(message, stackTrace, type);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void SetLogCallbackDefined(bool defined, bool threaded);

        public static extern int backgroundLoadingPriority
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public static extern InternetReachability internetReachability
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        /// Asks the user for the modes (bits: 1 camera, 2 microphone). The operation is done at
        /// once when every mode is granted already, or when another request is still waiting (an
        /// error is logged); otherwise once the user has answered the authorization dialog.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern AsyncOperation RequestUserAuthorization(int mode);

        /// Whether every bit of the mode is granted; 0 always is.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern bool HasUserAuthorization(int mode);

        /// The authorization dialog's answer to the open request.
        internal static void ReplyToUserAuthorizationRequest(bool reply)
        {
            ReplyToUserAuthorizationRequest(reply, false);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void ReplyToUserAuthorizationRequest(bool reply, bool remember);

        /// The modes of the open request, 0 when none is open.
        public static int GetUserAuthorizationRequestMode()
        {
            return GetUserAuthorizationRequestMode_Internal();
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int GetUserAuthorizationRequestMode_Internal();
    }
}
