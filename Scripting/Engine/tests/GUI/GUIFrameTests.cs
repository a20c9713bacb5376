// The frame around every script GUI call: leaving it with GUIExitException, other exceptions
// logged, the skin only inside a call, the GUI nesting depth, and colours, flags and depth
// starting over for every call.
using System;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIFrameTests
    {
        static int ErrorsOfOneThrow(Func<Exception> makeException, out bool leftEarly)
        {
            bool thrown = false;
            bool reachedEnd = false;
            using (LogRecorder log = new LogRecorder())
            {
                GUICallProbe.Make("thrower", () =>
                {
                    if (thrown)
                        return;
                    thrown = true;
                    Exception exception = makeException();
                    if (exception == null)
                        GUIUtility.ExitGUI();
                    else
                        throw exception;
                    reachedEnd = true;
                });
                EngineHost.StepFrames(2);
                leftEarly = thrown && !reachedEnd;
                return log.errorCount;
            }
        }

        [Test]
        public void AGUIExitExceptionEndsTheCallQuietlyAndAnyOtherIsLoggedOnce()
        {
            bool leftEarly;
            Assert.AreEqual(0, ErrorsOfOneThrow(() => null, out leftEarly), "ExitGUI");
            Assert.IsTrue(leftEarly);
            Assert.AreEqual(0, ErrorsOfOneThrow(() => new GUIExitException(), out leftEarly), "thrown directly");
            Assert.AreEqual(0, ErrorsOfOneThrow(() => new Exception("outer", new GUIExitException()), out leftEarly),
                            "as the inner exception");
            Assert.AreEqual(1, ErrorsOfOneThrow(() => new InvalidOperationException("broken GUI"), out leftEarly),
                            "another exception");
        }

        [Test]
        public void TheSkinAndTheDepthOfGUICallsBelongInsideACall()
        {
            Assert.Throws<ArgumentException>(() => { GUISkin unused = GUI.skin; });
            Assert.Throws<ArgumentException>(() => GUI.skin = null);
            Assert.AreEqual(0, GUIUtility.Internal_GetGUIDepth());

            int depthInside = 0;
            GUISkin skinInside = null;
            GUISkin mine = ScriptableObject.CreateInstance<GUISkin>();
            GUISkin afterMine = null;
            GUISkin destroyed = ScriptableObject.CreateInstance<GUISkin>();
            OrvelEngine.Object.DestroyImmediate(destroyed);
            GUISkin afterDestroyed = null;
            GUICallProbe.Make("skin", () =>
            {
                depthInside = GUIUtility.Internal_GetGUIDepth();
                skinInside = GUI.skin;
                GUI.skin = mine;
                afterMine = GUISkin.current;
                GUI.skin = destroyed;
                afterDestroyed = GUI.skin;
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual(1, depthInside);
            GUISkin builtin = GUIUtility.GetDefaultSkin();
            Assert.IsNotNull(builtin);
            Assert.IsTrue(skinInside == builtin, "each call starts with the default skin");
            Assert.IsTrue(ReferenceEquals(mine, afterMine), "a skin set becomes the current one");
            Assert.IsTrue(afterDestroyed == builtin, "a destroyed skin installs the default one");
            Assert.IsTrue(ReferenceEquals(GUISkin.current, builtin));
        }

        // The first script's depth puts it first in the repaint, so the second one's last call of
        // the frame comes after the first one's.
        [Test]
        public void ColoursFlagsAndDepthStartOverInTheNextScriptsCall()
        {
            string seenBySecond = null;
            GUICallProbe.Make("first", () =>
            {
                GUI.color = Color.red;
                GUI.backgroundColor = Color.green;
                GUI.contentColor = Color.blue;
                GUI.enabled = false;
                GUI.changed = true;
                GUI.depth = 5;
            });
            GUICallProbe.Make("second", () =>
            {
                seenBySecond = GUI.color + " " + GUI.backgroundColor + " " + GUI.contentColor + " " + GUI.enabled +
                               " " + GUI.changed + " " + GUI.depth;
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual(Color.white + " " + Color.white + " " + Color.white + " True False 1", seenBySecond);
        }
    }
}
