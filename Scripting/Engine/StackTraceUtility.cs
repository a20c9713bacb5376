// Turns managed call stacks and exceptions into the text the engine's log shows and parses:
// one frame per line, "Namespace.Class:Method(Parameters)" followed by " (at file:line)".
using System;
using System.Diagnostics;
using System.Reflection;
using System.Text;

namespace OrvelEngine
{
    public static class StackTraceUtility
    {
        const string kLineSeparator = "\n";
        const string kMessageSeparator = ": ";
        const string kOuterExceptionPrefix = "Rethrow as ";
        const string kLocationOpener = " (at ";
        const string kClosingMark = ")";
        // Frame texts of the class library's stack traces that post-processing rewrites.
        const string kWrapperFramePrefix = "at (wrapper ";
        const string kEngineEntryPrefix = "at OrvelEngine.SetupCoroutine.InvokeMember";
        const string kInternalFrameCut = " [0x";
        const string kOffsetMarker = "[0x";
        const char kOffsetOpening = '[';
        const char kOffsetClosing = ']';
        const string kFramePrefix = "at ";
        const string kUnknownFile = " in <filename unknown>:0";
        const string kSourceSeparator = "  in ";
        static readonly string[] kSkippedTexts = {
            "OrvelEngine.StackTraceUtility", "OrvelEngine.Debug.Internal_Log", "OrvelEngine.Debug:Internal_Log"
        };
        static readonly string[] kInternalFramePrefixes = {
            "at System.", "at Mono.", "at Microsoft.", "at (wrapper ", "at <Module>", "at <unknown>"
        };

        static string projectFolder = "";

        public static void SetProjectFolder(string folder)
        {
            projectFolder = folder ?? "";
        }

        public static string ExtractStackTrace()
        {
            return FormatStackTrace(new StackTrace(1, true));
        }

        public static string ExtractStringFromException(object exception)
        {
            string message, stackTrace;
            ExtractStringFromExceptionInternal(exception, out message, out stackTrace);
            return message + kLineSeparator + stackTrace;
        }

        public static void ExtractStringFromExceptionInternal(object exceptionObject, out string message,
                                                              out string stackTrace)
        {
            if (exceptionObject == null)
                throw new ArgumentException("ExtractStringFromException called with a null exception");
            Exception exception = exceptionObject as Exception;
            if (exception == null)
                throw new ArgumentException("ExtractStringFromException called with an object that is not an exception");

            StringBuilder builder = new StringBuilder(exception.StackTrace == null ? 512 : exception.StackTrace.Length * 2);
            message = "";
            string traceText = "";
            for (Exception current = exception; current != null; current = current.InnerException)
            {
                string currentTrace = current.StackTrace ?? "";
                traceText = traceText.Length == 0 ? currentTrace : currentTrace + kLineSeparator + traceText;
                string name = current.GetType().Name;
                if (current.Message != null && current.Message.Trim().Length != 0)
                    name = name + kMessageSeparator + current.Message;
                message = name;
                if (current.InnerException != null)
                    traceText = kOuterExceptionPrefix + name + kLineSeparator + traceText;
            }
            builder.Append(traceText);
            builder.Append(kLineSeparator);
            builder.Append(FormatStackTrace(new StackTrace(1, true)));
            stackTrace = builder.ToString();
        }

        public static string PostprocessStacktrace(string text, bool strip)
        {
            if (text == null)
                return "";
            string[] lines = text.Split('\n');
            StringBuilder builder = new StringBuilder(text.Length);
            for (int i = 0; i < lines.Length; i++)
                lines[i] = lines[i].Trim();

            for (int i = 0; i < lines.Length; i++)
            {
                string line = lines[i];
                if (line.Length == 0)
                    continue;
                if (line.StartsWith(kWrapperFramePrefix, StringComparison.Ordinal))
                    continue;
                if (strip && line.StartsWith(kEngineEntryPrefix, StringComparison.Ordinal))
                    break;
                if (strip && i < lines.Length - 1 && IsInternalFrameLine(line))
                {
                    if (IsInternalFrameLine(lines[i + 1]))
                        continue;
                    int cut = line.IndexOf(kInternalFrameCut, StringComparison.Ordinal);
                    if (cut != -1)
                        line = line.Substring(0, cut);
                }
                if (ContainsAny(line, kSkippedTexts))
                    continue;
                if (strip && line.Length > 1 && line[0] == kOffsetOpening && line[line.Length - 1] == kOffsetClosing)
                    continue;
                if (line.StartsWith(kFramePrefix, StringComparison.Ordinal))
                    line = line.Substring(kFramePrefix.Length);
                int marker = line.IndexOf(kOffsetMarker, StringComparison.Ordinal);
                if (marker != -1)
                {
                    int closing = line.IndexOf(kOffsetClosing, marker);
                    if (closing != -1)
                        line = line.Remove(marker, closing - marker + 1);
                }
                line = line.Replace(kUnknownFile, "");
                line = RemoveUnknownLocation(line);
                if (projectFolder.Length != 0)
                    line = line.Replace(projectFolder, "");
                line = line.Replace('\\', '/');
                int source = line.LastIndexOf(kSourceSeparator, StringComparison.Ordinal);
                if (source != -1)
                    line = line.Remove(source, kSourceSeparator.Length).Insert(source, kLocationOpener) + kClosingMark;
                builder.Append(line);
                builder.Append(kLineSeparator);
            }
            return builder.ToString();
        }

        public static string FormatStackTrace(StackTrace trace)
        {
            StringBuilder builder = new StringBuilder(255);
            for (int i = 0; i < trace.FrameCount; i++)
            {
                StackFrame frame = trace.GetFrame(i);
                MethodBase method = frame.GetMethod();
                if (method == null)
                    continue;
                Type declaringType = method.DeclaringType;
                if (declaringType == null)
                    continue;
                if (!string.IsNullOrEmpty(declaringType.Namespace))
                {
                    builder.Append(declaringType.Namespace);
                    builder.Append(".");
                }
                builder.Append(declaringType.Name);
                builder.Append(":");
                builder.Append(method.Name);
                builder.Append("(");
                ParameterInfo[] parameters = method.GetParameters();
                for (int p = 0; p < parameters.Length; p++)
                {
                    if (p != 0)
                        builder.Append(", ");
                    builder.Append(parameters[p].ParameterType.Name);
                }
                builder.Append(")");
                string file = frame.GetFileName();
                bool isDebugClass = declaringType.Name == "Debug" && declaringType.Namespace == "OrvelEngine";
                if (file != null && !isDebugClass)
                {
                    if (projectFolder.Length != 0 && file.StartsWith(projectFolder, StringComparison.Ordinal))
                        file = file.Substring(projectFolder.Length);
                    builder.Append(kLocationOpener);
                    builder.Append(file.Replace('\\', '/'));
                    builder.Append(":");
                    builder.Append(frame.GetFileLineNumber());
                    builder.Append(kClosingMark);
                }
                builder.Append(kLineSeparator);
            }
            return builder.ToString();
        }

        public static bool IsInternalFrameLine(object name)
        {
            string text = (string)name;
            foreach (string prefix in kInternalFramePrefixes)
            {
                if (text.StartsWith(prefix, StringComparison.Ordinal))
                    return true;
            }
            return false;
        }

        static bool ContainsAny(string line, string[] texts)
        {
            foreach (string text in texts)
            {
                if (line.IndexOf(text, StringComparison.Ordinal) != -1)
                    return true;
            }
            return false;
        }

        // The class library names a frame without symbols "in <module id>:0"; such a frame has
        // no source location.
        static string RemoveUnknownLocation(string line)
        {
            int start = line.LastIndexOf(" in <", StringComparison.Ordinal);
            if (start == -1 || !line.EndsWith(">:0", StringComparison.Ordinal))
                return line;
            return line.Substring(0, start).TrimEnd();
        }
    }
}
