// WWW against the loopback server: the request headers and method it sends, the refused headers
// and URLs that never reach the server, the response headers and their table, the text in the
// response's character set, the errors before done and after disposal, and an archive's bytes
// while its last part is still on the way.
using System;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using System.Runtime.Serialization;
using System.Text;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineWebTests
{
    public class WWWRequestTests
    {
        const int kMaxTurns = 20000;

        [DllImport("__Internal")]
        static extern IntPtr WebTest_TwoLevelStoredArchive(int firstFileSize, int secondFileSize, out int length);

        // Each test numbers the server's requests from 0.
        public WWWRequestTests()
        {
            WebTestServer.ForgetRequests();
        }

        // The constructor's internal call with any header array, on a request no constructor ran for.
        static WWW StartWithHeaders(string url, byte[] postData, string[] headers)
        {
            WWW request = (WWW)FormatterServices.GetUninitializedObject(typeof(WWW));
            request.InitWWW(url, postData, headers);
            return request;
        }

        [Test]
        public void AThreeElementHeaderArraySendsOneHeaderAndTheVersionHeader()
        {
            WebTestServer.Serve("/h", "", "ok");
            WWW request = StartWithHeaders(WebTestServer.URL("/h"), null, new string[] { "X-First", "one", "X-Odd" });
            WebTestServer.WaitUntilDone(request);
            Assert.AreEqual("one", WebTestServer.Header(0, "x-first"));
            Assert.IsTrue(WebTestServer.Header(0, "x-orvel-version").Length > 0, "the engine's version header");
            Assert.IsFalse(WebTestServer.HeaderNames(0).Contains("x-odd"), WebTestServer.HeaderNames(0));
            request.Dispose();
        }

        [Test]
        public void OnlyABodyOfOneByteOrMoreMakesAPost()
        {
            WebTestServer.Serve("/m", "", "ok");
            byte[][] bodies = { null, new byte[0], new byte[] { 0x41 } };
            string[] methods = { "GET", "GET", "POST" };
            for (int i = 0; i < bodies.Length; ++i)
            {
                WWW request = StartWithHeaders(WebTestServer.URL("/m"), bodies[i], null);
                WebTestServer.WaitUntilDone(request);
                Assert.AreEqual(methods[i], WebTestServer.Method(i), "body " + i);
                Assert.AreEqual(bodies[i] != null ? bodies[i].Length : 0, WebTestServer.Body(i).Length, "body " + i);
                request.Dispose();
            }
            Assert.AreEqual("A", Encoding.ASCII.GetString(WebTestServer.Body(2)));
        }

        [Test]
        public void HeadersThatCouldSplitALineAndANullURLNeverReachTheServer()
        {
            WebTestServer.Serve("/safe", "", "ok");
            string url = WebTestServer.URL("/safe");
            string[][] refused = {
                new string[] { "X-A", "1\r\nX-Injected: 1" },
                new string[] { "X-A", "1\nX-Injected: 1" },
                new string[] { "X-A\r\nX-Injected", "1" },
                new string[] { "X-A: 1", "2" },
                new string[] { "X-A", "1\0" },
            };
            foreach (string[] headers in refused)
                Assert.Throws<ArgumentException>(() => StartWithHeaders(url, null, headers));
            Assert.Throws<ArgumentException>(() => new WWW(null));

            WWW allowed = StartWithHeaders(url, null, new string[] { "X-A", "a value: with a colon" });
            WebTestServer.WaitUntilDone(allowed);
            Assert.AreEqual(1, WebTestServer.RequestCount, "only the allowed request");
            Assert.AreEqual("a value: with a colon", WebTestServer.Header(0, "x-a"));
            Assert.IsFalse(WebTestServer.HeaderNames(0).Contains("x-injected"));
            allowed.Dispose();
        }

        [Test]
        public void ResponseHeadersComeAsOneLinePerHeaderAndAsAnUpperCasedTable()
        {
            WebTestServer.Serve("/r", "X-Kind: test\r\nx-lower: two\r\n", "body");
            WWW request = new WWW(WebTestServer.URL("/r"));
            WebTestServer.WaitUntilDone(request);
            string text = request.responseHeadersString;
            Assert.IsTrue(text.EndsWith("\n"), text);
            string[] lines = text.TrimEnd('\n').Split('\n');
            // X-Kind, x-lower, Content-Length and Connection; no status line.
            Assert.AreEqual(4, lines.Length, text);
            foreach (string line in lines)
                Assert.IsTrue(line.IndexOf(": ", StringComparison.Ordinal) > 0 && !line.StartsWith("HTTP"), line);
            Assert.IsTrue(text.Contains("X-Kind: test\n"), text);

            Dictionary<string, string> table = request.ResponseHeaderTable;
            Assert.AreEqual("test", table["X-KIND"]);
            Assert.AreEqual("two", table["X-LOWER"]);
            Assert.AreEqual("4", table["CONTENT-LENGTH"]);
            Assert.AreEqual("body", Encoding.ASCII.GetString(request.bytes));
            request.Dispose();
        }

        [Test]
        public void AHeaderTextKeepsItsStatusLineAndTheLastOfARepeatedHeader()
        {
            Dictionary<string, string> table =
                WWW.ParseHeaderText("HTTP/1.1 200 OK\nX-A: 1\nno separator\nx-a: 2\nHTTP/1.1 500 Late\n");
            Assert.AreEqual(2, table.Count);
            Assert.AreEqual("HTTP/1.1 200 OK", table[WWW.StatusLineKey]);
            Assert.AreEqual("2", table["X-A"]);
            Assert.Throws<ArgumentException>(() => WWW.ParseHeaderText(null));
        }

        [Test]
        public void DecodedTextFollowsTheCharsetOfTheContentType()
        {
            byte[] latin = { 0x63, 0x61, 0x66, 0xE9 };
            byte[] utf8 = Encoding.UTF8.GetBytes("caf\u00e9");
            var cases = new[] {
                new { contentType = "text/html; charset=ISO-8859-1", body = latin, logged = 0 },
                new { contentType = "text/html; charset=\"ISO-8859-1\"", body = latin, logged = 0 },
                new { contentType = "text/html; CHARSET = 'iso-8859-1' ", body = latin, logged = 0 },
                new { contentType = "text/html; charset=\"ISO-8859-1\"; level=1", body = latin, logged = 0 },
                new { contentType = "text/html", body = utf8, logged = 0 },
                new { contentType = "text/html; charset=x-no-such-set", body = utf8, logged = 1 },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                string path = "/text" + i;
                WebTestServer.Serve(path, "200 OK", "Content-Type: " + cases[i].contentType + "\r\n", cases[i].body);
                WWW request = new WWW(WebTestServer.URL(path));
                WebTestServer.WaitUntilDone(request);
                using (LogRecorder log = new LogRecorder())
                {
                    Assert.AreEqual("caf\u00e9", request.DecodedText, cases[i].contentType);
                    Assert.AreEqual(cases[i].logged, log.Count(LogType.Log, "x-no-such-set"), cases[i].contentType);
                }
                request.Dispose();
            }
        }

        [Test]
        public void BeforeDoneTheTableAndTheTextRaiseAndTheBytesAreEmpty()
        {
            WebTestServer.Serve("/wait", "", "late");
            WWW request = new WWW(WebTestServer.URL("/wait"));
            // Nothing is delivered between the constructor and these reads.
            Assert.IsFalse(request.isDone);
            Assert.Throws<OrvelException>(() => { var table = request.ResponseHeaderTable; });
            Assert.Throws<OrvelException>(() => { var text = request.DecodedText; });
            Assert.AreEqual(0, request.bytes.Length);
            WebTestServer.WaitUntilDone(request);
            Assert.AreEqual("late", request.DecodedText);
            request.Dispose();
        }

        [Test]
        public void AfterDisposeEveryReadRaisesAndASecondDisposeIsHarmless()
        {
            WebTestServer.Serve("/d", "", "gone");
            WWW request = new WWW(WebTestServer.URL("/d"));
            WebTestServer.WaitUntilDone(request);
            request.Dispose();
            request.Dispose();
            Action[] reads = {
                () => { var bytes = request.bytes; },
                () => { var done = request.isDone; },
                () => { var text = request.responseHeadersString; },
                () => { var table = request.ResponseHeaderTable; },
            };
            foreach (Action read in reads)
                Assert.AreEqual("WWW class has already been disposed.", Assert.Throws<NullReferenceException>(read).Message);
        }

        [Test]
        public void ARequestDisposedWhileRunningIsCancelledAndOneLeftToTheCollectorEndsQuietly()
        {
            WebTestServer.Serve("/c", "", "cancelled");
            WWW cancelled = new WWW(WebTestServer.URL("/c"));
            cancelled.Dispose();
            new WWW(WebTestServer.URL("/c"));
            GC.Collect();
            GC.WaitForPendingFinalizers();
            WWW last = new WWW(WebTestServer.URL("/c"));
            WebTestServer.WaitUntilDone(last);
            Assert.AreEqual("cancelled", last.DecodedText);
            last.Dispose();
        }

        [Test]
        public void AnArchiveLoadedBeforeItsLastByteGivesNoBytesUntilItsTransferIsDone()
        {
            int length;
            IntPtr data = WebTest_TwoLevelStoredArchive(2000, 400000, out length);
            byte[] archive = new byte[length];
            Marshal.Copy(data, archive, 0, length);
            // The first level and more than one decode block are on the wire; half of the second level
            // waits for the release.
            WebTestServer.ServeHeld("/archive", "200 OK", "", archive, length - 200000);
            WWW request = new WWW(WebTestServer.URL("/archive"));
            for (int turn = 0; turn < kMaxTurns && !request.isDone; ++turn)
            {
                WebTestServer.DeliverConnectionEvents();
                EngineHost.StepFrames(1);
            }
            Assert.IsTrue(request.isDone, "the archive's first level did not load");
            Assert.AreEqual(0, request.bytes.Length, "no part of a transfer that runs");

            WebTestServer.ReleaseHeld();
            for (int turn = 0; turn < kMaxTurns && request.bytes.Length == 0; ++turn)
                WebTestServer.DeliverConnectionEvents();
            byte[] bytes = request.bytes;
            Assert.AreEqual(archive.Length, bytes.Length, "the whole archive once transferred");
            for (int i = 0; i < archive.Length; i += 997)
                Assert.AreEqual(archive[i], bytes[i], "byte " + i);
            request.Dispose();
        }
    }
}
