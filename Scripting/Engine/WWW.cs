// A web request as scripts see it: a GET, or a POST with a body, started at construction over a
// native download whose pointer is the first field. It gives its bytes, its text in the character
// set the response names and its response headers. Yielding it from a coroutine waits for it.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;
using System.Text;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class WWW : IDisposable
    {
        /// The key of the status line in ResponseHeaderTable.
        public const string StatusLineKey = "STATUS";
        const string kNotDoneMessage = "WWW is not finished downloading yet";
        const string kHeaderSeparator = ": ";
        const string kProtocolName = "HTTP";
        const string kContentTypeKey = "CONTENT-TYPE";
        const string kCharsetName = "charset";

#pragma warning disable 649
        // The native download; zero after disposal.
        internal IntPtr m_Ptr;
#pragma warning restore 649

        /// A GET of the URL. A null URL, or a refused header, raises ArgumentException.
        public WWW(string url)
        {
            InitWWW(url, null, null);
        }

        /// A request carrying the form's body and content type (a POST when the body is not empty).
        public WWW(string url, WebForm form)
        {
            InitWWW(url, form.Body, FlattenHeaders(form.HeaderTable));
        }

        ~WWW()
        {
            DestroyWWW(false);
        }

        /// Cancels the download unless it is done, and lets go of it.
        public void Dispose()
        {
            DestroyWWW(true);
            GC.SuppressFinalize(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void InitWWW(string url, byte[] postData, string[] headers);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void DestroyWWW(bool cancel);

        /// Whether the download finished, with or without error.
        public extern bool isDone
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// A copy of the received bytes once the transfer is done; empty before, also while an
        /// archive download counts as done but its last bytes are still on the way. A download
        /// that only serves the asset-bundle loader raises OrvelException, and one whose bytes
        /// may not be read raises SecurityException.
        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// One "Name: value\n" line per response header; empty before the response.
        public extern string responseHeadersString
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// The response headers by upper-cased name, the status line under StatusLineKey.
        public Dictionary<string, string> ResponseHeaderTable
        {
            get
            {
                if (!isDone)
                    throw new OrvelException(kNotDoneMessage);
                return ParseHeaderText(responseHeadersString);
            }
        }

        /// The bytes as text in the response's character set (UTF-8 when it names none or an unknown one).
        public string DecodedText
        {
            get
            {
                if (!isDone)
                    throw new OrvelException(kNotDoneMessage);
                return SelectTextEncoding().GetString(bytes);
            }
        }

        public static Encoding AsciiEncoding
        {
            get { return Encoding.ASCII; }
        }

        /// Name, value, name, value ... in the table's order; null for a null table.
        internal static string[] FlattenHeaders(IDictionary headers)
        {
            if (headers == null)
                return null;
            string[] flat = new string[headers.Count * 2];
            int i = 0;
            foreach (DictionaryEntry entry in headers)
            {
                flat[i++] = entry.Key.ToString();
                flat[i++] = entry.Value != null ? entry.Value.ToString() : null;
            }
            return flat;
        }

        internal static Dictionary<string, string> ParseHeaderText(string text)
        {
            if (text == null)
                throw new ArgumentException("The header text cannot be null.", "text");
            Dictionary<string, string> table = new Dictionary<string, string>();
            using (StringReader reader = new StringReader(text))
            {
                bool firstLine = true;
                string line;
                while ((line = reader.ReadLine()) != null)
                {
                    if (firstLine)
                    {
                        firstLine = false;
                        if (line.StartsWith(kProtocolName, StringComparison.Ordinal))
                        {
                            table[StatusLineKey] = line;
                            continue;
                        }
                    }
                    int separator = line.IndexOf(kHeaderSeparator, StringComparison.Ordinal);
                    if (separator < 0)
                        continue;
                    string key = line.Substring(0, separator).ToUpperInvariant();
                    table[key] = line.Substring(separator + kHeaderSeparator.Length);
                }
            }
            return table;
        }

        internal Encoding SelectTextEncoding()
        {
            string contentType;
            if (!ResponseHeaderTable.TryGetValue(kContentTypeKey, out contentType))
                return Encoding.UTF8;
            int parameter = contentType.IndexOf(kCharsetName, StringComparison.OrdinalIgnoreCase);
            if (parameter < 0)
                return Encoding.UTF8;
            int equals = contentType.IndexOf('=', parameter);
            if (equals < 0)
                return Encoding.UTF8;
            string name = contentType.Substring(equals + 1);
            // Cut at the next parameter before the quotes go, so that a quoted name followed by
            // another parameter loses its closing quote too.
            int end = name.IndexOf(';');
            if (end >= 0)
                name = name.Substring(0, end);
            name = name.Trim().Trim('\'', '"').Trim();
            try
            {
                return Encoding.GetEncoding(name);
            }
            catch (ArgumentException)
            {
            }
            catch (NotSupportedException)
            {
            }
            Debug.Log("Unsupported encoding: '" + name + "'; the text is read as UTF-8");
            return Encoding.UTF8;
        }
    }
}
