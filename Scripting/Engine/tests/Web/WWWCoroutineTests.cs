// A coroutine that yields a request waits for it: it resumes once, in the frame after the request
// is done; one stopped while it waits never resumes and reports nothing.
using System.Collections;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineWebTests
{
    public class DownloadWaiter : MonoBehaviour
    {
        /// The test's step counter, set before each frame it runs.
        public static int step;
        public int resumes;
        public int resumedAtStep = -1;
        public string text;

        public IEnumerator Fetch(WWW request, bool readText)
        {
            yield return request;
            ++resumes;
            resumedAtStep = step;
            if (readText)
                text = request.DecodedText;
        }
    }

    public class WWWCoroutineTests
    {
        [Test]
        public void ACoroutineYieldingARequestResumesOnceTheFrameAfterItIsDone()
        {
            WebTestServer.Serve("/co", "", "served");
            DownloadWaiter waiter = new GameObject("waiter").AddComponent<DownloadWaiter>();
            WWW request = new WWW(WebTestServer.URL("/co"));
            waiter.StartCoroutine(waiter.Fetch(request, true));
            int doneBeforeStep = -1;
            for (int step = 1; step <= 20000 && waiter.resumes == 0; ++step)
            {
                WebTestServer.DeliverConnectionEvents();
                if (doneBeforeStep < 0 && request.isDone)
                    doneBeforeStep = step;
                DownloadWaiter.step = step;
                EngineHost.StepFrames(1);
                Assert.IsTrue(waiter.resumes == 0 || doneBeforeStep >= 0, "resumed before the request was done");
            }
            Assert.AreEqual(1, waiter.resumes);
            Assert.AreEqual(doneBeforeStep, waiter.resumedAtStep, "in the first frame after it was done");
            Assert.AreEqual("served", waiter.text);
            EngineHost.StepFrames(3);
            Assert.AreEqual(1, waiter.resumes);
            request.Dispose();
        }

        [Test]
        public void ACoroutineStoppedWhileItWaitsNeverResumes()
        {
            WebTestServer.Serve("/stop", "", "served");
            DownloadWaiter waiter = new GameObject("waiter").AddComponent<DownloadWaiter>();
            WWW request = new WWW(WebTestServer.URL("/stop"));
            using (LogRecorder log = new LogRecorder())
            {
                waiter.StartCoroutine(waiter.Fetch(request, false));
                EngineHost.StepFrames(1);
                waiter.StopAllCoroutines();
                WebTestServer.WaitUntilDone(request);
                EngineHost.StepFrames(3);
                Assert.AreEqual(0, waiter.resumes);
                Assert.AreEqual(0, log.errorCount, log.lastError);
            }
            request.Dispose();
        }

        [Test]
        public void ACoroutineYieldingADisposedRequestGoesOnInTheNextFrame()
        {
            DownloadWaiter waiter = new GameObject("waiter").AddComponent<DownloadWaiter>();
            WWW request = new WWW(WebTestServer.URL("/none"));
            request.Dispose();
            waiter.StartCoroutine(waiter.Fetch(request, false));
            DownloadWaiter.step = 1;
            EngineHost.StepFrames(1);
            Assert.AreEqual(1, waiter.resumes);
        }
    }
}
