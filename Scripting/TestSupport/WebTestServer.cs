// The loopback HTTP server of web request tests and the turn of the connections' events between
// frames; only hosts that link its native side (Host/WebTestServerHooks.cpp) have it. Waits are
// bounded by a count of turns, each of which sleeps a millisecond, so a hung request fails the
// test instead of hanging it.
using System;
using System.Runtime.InteropServices;
using System.Text;
using OrvelEngine;

namespace OrvelTesting
{
    public static class WebTestServer
    {
        const int kMaxTurns = 20000;

        [DllImport("__Internal")] static extern IntPtr WebTest_URL(string path);
        [DllImport("__Internal")] static extern void WebTest_SetResponse(string path, byte[] bytes, int length);
        [DllImport("__Internal")] static extern void WebTest_SetHeldResponse(string path, byte[] bytes, int length, int heldFrom);
        [DllImport("__Internal")] static extern void WebTest_ReleaseHeldResponses();
        [DllImport("__Internal")] static extern void WebTest_ForgetRequests();
        [DllImport("__Internal")] static extern int WebTest_RequestCount();
        [DllImport("__Internal")] static extern IntPtr WebTest_RequestPart(int index, string part);
        [DllImport("__Internal")] static extern IntPtr WebTest_RequestHeader(int index, string lowerCaseName);
        [DllImport("__Internal")] static extern IntPtr WebTest_RequestBody(int index, out int length);
        [DllImport("__Internal")] static extern void WebTest_DeliverConnectionEvents();

        public static string URL(string path)
        {
            return Marshal.PtrToStringAnsi(WebTest_URL(path));
        }

        /// The server answers the path with "HTTP/1.1 <status>", the header lines (each ending in
        /// "\r\n"), the body's length and the body.
        public static void Serve(string path, string status, string headerLines, byte[] body)
        {
            byte[] response = Response(status, headerLines, body);
            WebTest_SetResponse(path, response, response.Length);
        }

        /// As Serve, but the server sends the head and the body's first `bodyBytesBeforeHold` bytes,
        /// then waits for ReleaseHeld before the rest.
        public static void ServeHeld(string path, string status, string headerLines, byte[] body, int bodyBytesBeforeHold)
        {
            byte[] response = Response(status, headerLines, body);
            WebTest_SetHeldResponse(path, response, response.Length, response.Length - body.Length + bodyBytesBeforeHold);
        }

        /// Lets every held response finish.
        public static void ReleaseHeld()
        {
            WebTest_ReleaseHeldResponses();
        }

        static byte[] Response(string status, string headerLines, byte[] body)
        {
            byte[] head = Encoding.ASCII.GetBytes("HTTP/1.1 " + status + "\r\n" + headerLines + "Content-Length: " +
                                                  body.Length + "\r\nConnection: close\r\n\r\n");
            byte[] response = new byte[head.Length + body.Length];
            Buffer.BlockCopy(head, 0, response, 0, head.Length);
            Buffer.BlockCopy(body, 0, response, head.Length, body.Length);
            return response;
        }

        public static void Serve(string path, string headerLines, string body)
        {
            Serve(path, "200 OK", headerLines, Encoding.UTF8.GetBytes(body));
        }

        /// Requests are counted and numbered from 0 again from here on; a test class's constructor
        /// calls it, so each test sees only its own requests when the tests share one process.
        public static void ForgetRequests()
        {
            WebTest_ForgetRequests();
        }

        public static int RequestCount
        {
            get { return WebTest_RequestCount(); }
        }

        public static string Method(int request)
        {
            return Marshal.PtrToStringAnsi(WebTest_RequestPart(request, "method"));
        }

        /// The request's header names in lower case, one a line.
        public static string HeaderNames(int request)
        {
            return Marshal.PtrToStringAnsi(WebTest_RequestPart(request, "headers"));
        }

        public static string Header(int request, string lowerCaseName)
        {
            return Marshal.PtrToStringAnsi(WebTest_RequestHeader(request, lowerCaseName));
        }

        public static byte[] Body(int request)
        {
            int length;
            IntPtr bytes = WebTest_RequestBody(request, out length);
            byte[] copy = new byte[length];
            if (length > 0)
                Marshal.Copy(bytes, copy, 0, length);
            return copy;
        }

        /// Turns the connections' events until the request is done.
        public static void WaitUntilDone(WWW request)
        {
            for (int turn = 0; turn < kMaxTurns && !request.isDone; ++turn)
                WebTest_DeliverConnectionEvents();
            Assert.IsTrue(request.isDone, "the request did not finish");
        }

        /// Turns the connections' events until the server has seen `count` requests.
        public static void WaitForRequests(int count)
        {
            for (int turn = 0; turn < kMaxTurns && RequestCount < count; ++turn)
                WebTest_DeliverConnectionEvents();
        }

        public static void DeliverConnectionEvents()
        {
            WebTest_DeliverConnectionEvents();
        }
    }
}
