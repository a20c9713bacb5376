// Form bodies and their encoders: the URL-encoded body and its exact round trip through a
// decoder, the hexadecimal cases of the two encodings, the multipart body with its boundary, and
// names that could break out of their quoted header value, which reach the server only encoded.
using System;
using System.Collections.Generic;
using System.IO;
using System.Text;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineWebTests
{
    public class WebFormTests
    {
        // Each test numbers the server's requests from 0.
        public WebFormTests()
        {
            WebTestServer.ForgetRequests();
        }

        static string Ascii(byte[] bytes)
        {
            return Encoding.ASCII.GetString(bytes);
        }

        // application/x-www-form-urlencoded as a server reads it.
        static byte[] DecodeUrl(string text)
        {
            MemoryStream bytes = new MemoryStream();
            for (int i = 0; i < text.Length; ++i)
            {
                if (text[i] == '+')
                    bytes.WriteByte(32);
                else if (text[i] == '%')
                {
                    bytes.WriteByte(Convert.ToByte(text.Substring(i + 1, 2), 16));
                    i += 2;
                }
                else
                    bytes.WriteByte((byte)text[i]);
            }
            return bytes.ToArray();
        }

        [Test]
        public void AFormWithoutFilesIsUrlEncodedFieldAfterField()
        {
            WebForm form = new WebForm();
            form.AddField("a", "1");
            form.AddField("b", "2");
            Assert.AreEqual("a=1&b=2", Ascii(form.Body));
            Assert.AreEqual("application/x-www-form-urlencoded", form.HeaderTable["Content-Type"]);
            Assert.AreEqual(1, form.HeaderTable.Count);
            Assert.AreEqual(0, new WebForm().Body.Length);
        }

        [Test]
        public void TheTwoEncodingsEscapeWithTheirOwnDigits()
        {
            Assert.AreEqual("a+b", Ascii(WebTranscoder.EncodeUrlBytes(Encoding.ASCII.GetBytes("a b"))));
            Assert.AreEqual("%e9", Ascii(WebTranscoder.EncodeUrlBytes(new byte[] { 0xE9 })));
            Assert.AreEqual("=E9", WebTranscoder.EncodeHeaderWord("\u00e9", Encoding.GetEncoding("ISO-8859-1")));
            Assert.AreEqual("a_b=3D=22", WebTranscoder.EncodeHeaderWord("a b=\"", Encoding.UTF8));
            Assert.IsTrue(WebTranscoder.IsSevenBitClean("plain ~text", Encoding.UTF8));
            Assert.IsFalse(WebTranscoder.IsSevenBitClean("line\n", Encoding.UTF8));
            Assert.IsFalse(WebTranscoder.IsSevenBitClean("caf\u00e9", Encoding.UTF8));
        }

        [Test]
        public void ValuesWithTheFormsOwnCharactersRoundTripThroughADecoder()
        {
            string[] values = { "1+1=2", "100%", "a&b=c", "%2B", "+ &=%", "caf\u00e9 \u20ac", "x\r\ny" };
            foreach (string value in values)
            {
                WebForm form = new WebForm();
                form.AddField("k=&+%", value);
                string body = Ascii(form.Body);
                string[] pair = body.Split('=');
                Assert.AreEqual(2, pair.Length, body);
                Assert.IsTrue(body.IndexOf('&') < 0, body);
                Assert.AreEqual("k=&+%", Encoding.UTF8.GetString(DecodeUrl(pair[0])), body);
                Assert.AreEqual(value, Encoding.UTF8.GetString(DecodeUrl(pair[1])), body);
            }
        }

        [Test]
        public void AFormWithAFileIsMultipartWithItsBoundary()
        {
            WebForm form = new WebForm();
            form.AddField("name", "value");
            form.AddBinaryData("upload", new byte[] { 1, 2, 3 }, "data.bin", null);
            string contentType = form.HeaderTable["Content-Type"];
            Assert.IsTrue(contentType.StartsWith("multipart/form-data; boundary=\""), contentType);
            string boundary = contentType.Substring(contentType.IndexOf('"') + 1).TrimEnd('"');
            Assert.IsTrue(boundary.Length > 0);
            string body = Encoding.UTF8.GetString(form.Body);
            string expected = "\r\n--" + boundary + "\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n" +
                              "Content-Disposition: form-data; name=\"name\"\r\n\r\nvalue" +
                              "\r\n--" + boundary + "\r\nContent-Type: application/octet-stream\r\n" +
                              "Content-Disposition: form-data; name=\"upload\"; filename=\"data.bin\"\r\n\r\n\u0001\u0002\u0003" +
                              "\r\n--" + boundary + "--\r\n";
            Assert.AreEqual(expected, body);
        }

        [Test]
        public void NamesThatCouldLeaveTheirQuotedValueGoOutAsEncodedWords()
        {
            string[] names = { "na\"me", "line\r\nX-Evil: 1", "caf\u00e9", "=?x?=" };
            foreach (string name in names)
            {
                WebForm form = new WebForm();
                form.AddBinaryData(name, new byte[] { 0x41 }, name, "text/plain");
                string body = Encoding.UTF8.GetString(form.Body);
                Assert.IsFalse(body.Contains(name), body);
                string word = "=?utf-8?Q?" + WebTranscoder.EncodeHeaderWord(name, Encoding.UTF8) + "?=";
                Assert.IsTrue(body.Contains("name=\"" + word + "\"; filename=\"" + word + "\""), body);
            }
        }

        [Test]
        public void AFormReachesTheServerAsAPostWithItsContentType()
        {
            WebTestServer.Serve("/form", "", "posted");
            WebForm plain = new WebForm();
            plain.AddField("a", "1");
            plain.AddField("b", "2");
            WWW first = new WWW(WebTestServer.URL("/form"), plain);
            WebTestServer.WaitUntilDone(first);
            Assert.AreEqual("POST", WebTestServer.Method(0));
            Assert.AreEqual("a=1&b=2", Ascii(WebTestServer.Body(0)));
            Assert.AreEqual("application/x-www-form-urlencoded", WebTestServer.Header(0, "content-type"));

            WebForm files = new WebForm();
            files.AddBinaryData("up\"load\r\nX-Evil: 1", new byte[] { 0x42 }, "a\".txt", "text/plain");
            WWW second = new WWW(WebTestServer.URL("/form"), files);
            WebTestServer.WaitUntilDone(second);
            string body = Encoding.UTF8.GetString(WebTestServer.Body(1));
            Assert.IsTrue(WebTestServer.Header(1, "content-type").StartsWith("multipart/form-data; boundary="));
            Assert.IsFalse(body.Contains("up\"load") || body.Contains("\r\nX-Evil") || body.Contains("a\".txt"), body);
            Assert.IsTrue(body.Contains("=?utf-8?Q?"), body);
            first.Dispose();
            second.Dispose();
        }
    }
}
