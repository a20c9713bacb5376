// Stack-trace text of the engine module: exception extraction, post-processing of the class
// library's frames and the frame format the native log parser reads.
using System;
using System.Diagnostics;
using OrvelEngine;
using OrvelTesting;

public class GlobalNamespaceFrames
{
    public static string Trace()
    {
        return StackTraceUtility.FormatStackTrace(new StackTrace(0, true));
    }
}

namespace OrvelEngineTests
{
    public class StackTraceUtilityTests
    {
        static Exception Thrown(Func<Exception> make)
        {
            try
            {
                throw make();
            }
            catch (Exception exception)
            {
                return exception;
            }
        }

        [Test]
        public void InnerExceptionsComeFirstAndBlankMessagesAddNoSeparator()
        {
            Exception inner = Thrown(() => new InvalidOperationException(" "));
            Exception outer = Thrown(() => new ArgumentException("outer text", inner));
            string message, trace;
            StackTraceUtility.ExtractStringFromExceptionInternal(outer, out message, out trace);
            Assert.AreEqual("InvalidOperationException", message);
            int rethrow = trace.IndexOf("Rethrow as ArgumentException: outer text\n", StringComparison.Ordinal);
            Assert.IsTrue(rethrow > 0, "the outer exception's name line follows the inner frames: " + trace);
            Assert.IsTrue(trace.IndexOf("Thrown", StringComparison.Ordinal) < rethrow, "inner frames first: " + trace);
        }

        [Test]
        public void ExtractingFromSomethingElseThanAnExceptionThrows()
        {
            string message, trace;
            Assert.Throws<ArgumentException>(() => StackTraceUtility.ExtractStringFromExceptionInternal("text", out message, out trace));
            Assert.Throws<ArgumentException>(() => StackTraceUtility.ExtractStringFromExceptionInternal(null, out message, out trace));
        }

        [Test]
        public void PostprocessingRewritesClassLibraryFrames()
        {
            StackTraceUtility.SetProjectFolder("");
            Assert.AreEqual("", StackTraceUtility.PostprocessStacktrace(null, true));
            Assert.AreEqual("Game.Player.Update () (at /proj/Assets/Player.cs:14)\n",
                StackTraceUtility.PostprocessStacktrace("  at Game.Player.Update () [0x00006] in /proj/Assets/Player.cs:14 \n", true));
            Assert.AreEqual("Game.Player.Update () (at C:/proj/Player.cs:3)\n",
                StackTraceUtility.PostprocessStacktrace("  at Game.Player.Update () [0x00006] in C:\\proj\\Player.cs:3 \n", true));
            // Wrapper frames and frames without symbols lose what they cannot show.
            Assert.AreEqual("Game.Player.Update ()\n",
                StackTraceUtility.PostprocessStacktrace("  at (wrapper managed-to-native) X.Y ()\n  at Game.Player.Update () [0x00001] in <0123abcd>:0 \n", true));
        }

        [Test]
        public void PostprocessingRemovesTheProjectFolder()
        {
            StackTraceUtility.SetProjectFolder("/proj/");
            try
            {
                Assert.AreEqual("Game.Player.Update () (at Assets/Player.cs:14)\n",
                    StackTraceUtility.PostprocessStacktrace("  at Game.Player.Update () [0x00006] in /proj/Assets/Player.cs:14 \n", true));
            }
            finally
            {
                StackTraceUtility.SetProjectFolder("");
            }
        }

        [Test]
        public void ConsecutiveSystemFramesCollapseWhenStripping()
        {
            string trace = "  at System.Collections.Generic.List`1[T].Add (T item) [0x00001] in <abc>:0 \n" +
                           "  at System.Linq.Enumerable.ToList (x) [0x00002] in <abc>:0 \n" +
                           "  at Game.Player.Update () [0x00006] in Assets/Player.cs:14 \n";
            Assert.AreEqual("System.Linq.Enumerable.ToList (x)\nGame.Player.Update () (at Assets/Player.cs:14)\n",
                StackTraceUtility.PostprocessStacktrace(trace, true));
        }

        [Test]
        public void FormattedFramesCarryTheLocationTheNativeParserReads()
        {
            string trace = GlobalNamespaceFrames.Trace();
            Assert.IsTrue(trace.StartsWith("GlobalNamespaceFrames:Trace() (at ", StringComparison.Ordinal), trace);
            Assert.IsTrue(trace.IndexOf("StackTraceUtilityTests.cs:12)\n", StringComparison.Ordinal) > 0, trace);
            Assert.IsTrue(trace.IndexOf("OrvelEngineTests.StackTraceUtilityTests:FormattedFramesCarryTheLocationTheNativeParserReads()", StringComparison.Ordinal) > 0, trace);
        }
    }
}
