// The managed parts of Application and Debug: the call text of external calls, the null message
// rules of Debug, the preference exception and the enumerations' names.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Threading;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class ApplicationTests
    {
        static object CallPrivateStatic(Type type, string name, params object[] arguments)
        {
            MethodInfo method = type.GetMethod(name, BindingFlags.Static | BindingFlags.NonPublic);
            Assert.IsNotNull(method, name);
            return method.Invoke(null, arguments);
        }

        static string CallText(string functionName, params object[] args)
        {
            return (string)CallPrivateStatic(typeof(Application), "BuildCallText", functionName, args);
        }

        static string Literal(object value)
        {
            return (string)CallPrivateStatic(typeof(Application), "ToScriptLiteral", value);
        }

        [Test]
        public void ExternalCallsAreWrittenAsScriptCalls()
        {
            Assert.AreEqual("f(1, \"a\");", CallText("f", 1, "a"));
            Assert.AreEqual("f();", CallText("f"));
            Assert.AreEqual("g(null, [1, \"b\"], \"x\");", CallText("g", null, new List<object> { 1, "b" }, 'x'));
        }

        [Test]
        public void LiteralsEscapeTextAndIgnoreTheLocale()
        {
            CultureInfo previous = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                Assert.AreEqual("1.5", Literal(1.5f));
                Assert.AreEqual("0.25", Literal(0.25));
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = previous;
            }
            Assert.AreEqual("\"a\\\"b\\\\c\\n\"", Literal("a\"b\\c\n"));
            Assert.AreEqual("'\"'", Literal('"'));
            // Types without a rule of their own are written as their text.
            Assert.AreEqual("\"True\"", Literal(true));
            Assert.AreEqual("\"12\"", Literal(12L));
        }

        [Test]
        public void NullMessagesAreRefusedByTheFormsThatCallToString()
        {
            Assert.Throws<NullReferenceException>(() => Debug.LogWarning(null));
            Assert.Throws<NullReferenceException>(() => Debug.LogError(null, null));
        }

        [Test]
        public void PreferenceExceptionsCarryTheirMessage()
        {
            Assert.AreEqual("refused", new PlayerPrefsException("refused").Message);
        }

        [Test]
        public void SystemLanguageNamesAreTheGamesLanguageNames()
        {
            Assert.AreEqual("Portuguese", ((SystemLanguage)28).ToString());
            Assert.AreEqual("Unknown", ((SystemLanguage)40).ToString());
            Assert.AreEqual(8, (int)RuntimePlatform.IPhonePlayer);
        }
    }
}
