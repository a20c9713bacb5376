// Form fields as the body of a web request: URL-encoded, or multipart form data once a field
// carries a file. Names and file names that could not stand raw in a quoted header value go out
// as encoded words.
using System;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace OrvelEngine
{
    public sealed class WebForm
    {
        const string kContentTypeKey = "Content-Type";
        const string kUrlEncodedType = "application/x-www-form-urlencoded";
        const string kPlainFieldType = "text/plain; charset=\"utf-8\"";
        const string kFileFieldType = "application/octet-stream";
        const string kBoundaryCharacters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        const int kBoundaryLength = 40;
        const int kInitialBodyCapacity = 1024;

        readonly List<byte[]> formData = new List<byte[]>();
        readonly List<string> fieldNames = new List<string>();
        readonly List<string> fileNames = new List<string>();
        readonly List<string> types = new List<string>();
        readonly byte[] boundary;
        bool containsFiles;

        public WebForm()
        {
            System.Random random = new System.Random();
            boundary = new byte[kBoundaryLength];
            for (int i = 0; i < kBoundaryLength; ++i)
                boundary[i] = (byte)kBoundaryCharacters[random.Next(kBoundaryCharacters.Length)];
        }

        /// A plain field of UTF-8 text.
        internal void AddField(string fieldName, string value)
        {
            AddField(fieldName, Encoding.UTF8.GetBytes(value), null, kPlainFieldType);
        }

        /// A file field; the form becomes multipart.
        internal void AddBinaryData(string fieldName, byte[] contents, string fileName, string mimeType)
        {
            AddField(fieldName, contents, fileName, mimeType ?? kFileFieldType);
        }

        void AddField(string fieldName, byte[] data, string fileName, string type)
        {
            fieldNames.Add(fieldName);
            formData.Add(data);
            fileNames.Add(fileName);
            types.Add(type);
            if (fileName != null)
                containsFiles = true;
        }

        /// The one Content-Type header of the body.
        public Dictionary<string, string> HeaderTable
        {
            get
            {
                Dictionary<string, string> table = new Dictionary<string, string>();
                if (containsFiles)
                    table[kContentTypeKey] = "multipart/form-data; boundary=\"" + Encoding.UTF8.GetString(boundary) + "\"";
                else
                    table[kContentTypeKey] = kUrlEncodedType;
                return table;
            }
        }

        public byte[] Body
        {
            get { return containsFiles ? MultipartBody() : UrlEncodedBody(); }
        }

        byte[] UrlEncodedBody()
        {
            using (MemoryStream body = new MemoryStream(kInitialBodyCapacity))
            {
                for (int i = 0; i < formData.Count; ++i)
                {
                    if (i > 0)
                        body.WriteByte((byte)'&');
                    Write(body, WebTranscoder.EncodeUrlBytes(Encoding.UTF8.GetBytes(fieldNames[i])));
                    body.WriteByte((byte)'=');
                    Write(body, WebTranscoder.EncodeUrlBytes(formData[i]));
                }
                return body.ToArray();
            }
        }

        byte[] MultipartBody()
        {
            byte[] crlf = Ascii("\r\n");
            byte[] dashes = Ascii("--");
            using (MemoryStream body = new MemoryStream(kInitialBodyCapacity))
            {
                for (int i = 0; i < formData.Count; ++i)
                {
                    Write(body, crlf);
                    Write(body, dashes);
                    Write(body, boundary);
                    Write(body, crlf);
                    Write(body, Ascii("Content-Type: "));
                    Write(body, Encoding.UTF8.GetBytes(types[i]));
                    Write(body, crlf);
                    Write(body, Ascii("Content-Disposition: form-data; name=\""));
                    Write(body, Encoding.UTF8.GetBytes(HeaderValueText(fieldNames[i])));
                    Write(body, Ascii("\""));
                    if (fileNames[i] != null)
                    {
                        Write(body, Ascii("; filename=\""));
                        Write(body, Encoding.UTF8.GetBytes(HeaderValueText(fileNames[i])));
                        Write(body, Ascii("\""));
                    }
                    Write(body, crlf);
                    Write(body, crlf);
                    Write(body, formData[i]);
                }
                Write(body, crlf);
                Write(body, dashes);
                Write(body, boundary);
                Write(body, dashes);
                Write(body, crlf);
                return body.ToArray();
            }
        }

        // A double quote would end the quoted value early, so a name holding one is encoded like
        // a name that is not seven-bit clean (which covers CR and LF).
        static string HeaderValueText(string text)
        {
            if (WebTranscoder.IsSevenBitClean(text, Encoding.UTF8) && text.IndexOf("=?", StringComparison.Ordinal) < 0 &&
                text.IndexOf('"') < 0)
                return text;
            return "=?" + Encoding.UTF8.HeaderName + "?Q?" + WebTranscoder.EncodeHeaderWord(text, Encoding.UTF8) + "?=";
        }

        static byte[] Ascii(string text)
        {
            return Encoding.ASCII.GetBytes(text);
        }

        static void Write(MemoryStream stream, byte[] bytes)
        {
            stream.Write(bytes, 0, bytes.Length);
        }
    }
}
