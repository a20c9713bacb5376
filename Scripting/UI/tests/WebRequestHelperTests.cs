// The toolkit's web requests against the loopback server: the URL alone, a posted form, no form,
// and a request that cannot start, which logs its reason and gives null.
using System.Text;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class WebRequestHelperTests
    {
        // Each test numbers the server's requests from 0.
        public WebRequestHelperTests()
        {
            WebTestServer.ForgetRequests();
        }

        [Test]
        public void ARequestCompletesWithTheServedBytes()
        {
            WebTestServer.Serve("/page", "", "served page");
            WWW request = UIUtility.StartWebRequest(WebTestServer.URL("/page"));
            WebTestServer.WaitUntilDone(request);
            Assert.AreEqual("served page", Encoding.UTF8.GetString(request.bytes));
            Assert.AreEqual("GET", WebTestServer.Method(0));
            request.Dispose();
        }

        [Test]
        public void AFormIsPostedAndNoFormIsTheURLAlone()
        {
            WebTestServer.Serve("/post", "", "ok");
            WebForm form = new WebForm();
            form.AddField("level", "3");
            WWW posted = UIUtility.StartWebRequest(WebTestServer.URL("/post"), form);
            WebTestServer.WaitUntilDone(posted);
            Assert.AreEqual("POST", WebTestServer.Method(0));
            Assert.AreEqual("level=3", Encoding.ASCII.GetString(WebTestServer.Body(0)));

            WWW plain = UIUtility.StartWebRequest(WebTestServer.URL("/post"), null);
            WebTestServer.WaitUntilDone(plain);
            Assert.AreEqual("GET", WebTestServer.Method(1));
            posted.Dispose();
            plain.Dispose();
        }

        [Test]
        public void ARequestThatCannotStartLogsWhyAndGivesNull()
        {
            using (LogRecorder log = new LogRecorder())
            {
                Assert.IsNull(UIUtility.StartWebRequest(null));
                Assert.IsNull(UIUtility.StartWebRequest(null, new WebForm()));
                Assert.AreEqual(2, log.Count(LogType.Error, "URL of a WWW request cannot be null"));
            }
        }
    }
}
