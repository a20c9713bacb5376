// Reads the text of a drawing, or a fragment of one, into an XML document. Document type
// declarations are skipped unread: no entity is ever expanded from them and no external file or
// URL is ever fetched, so a document cannot make the loader read a file or grow without bound.
using System.IO;
using System.Text;
using System.Xml;

namespace OrvelVectorShapes
{
    public static class XmlDocumentLoader
    {
        // Limits on what one document may hold: characters of the document and characters that
        // entity references may produce.
        public const long kMaxDocumentCharacters = 64L * 1024 * 1024;
        public const long kMaxEntityCharacters = 64L * 1024;

        static readonly XmlReaderSettings readerSettings = CreateReaderSettings();

        // The text is read as UTF-8. Malformed XML and an empty text raise XmlException.
        public static XmlDocument LoadText(string text)
        {
            using (var stream = new MemoryStream(Encoding.UTF8.GetBytes(text)))
                return LoadStream(stream);
        }

        public static XmlDocument LoadStream(Stream stream)
        {
            using (XmlReader reader = XmlReader.Create(stream, readerSettings, ""))
            {
                var document = new XmlDocument();
                document.XmlResolver = null;
                reader.MoveToContent();
                document.Load(reader);
                return document;
            }
        }

        static XmlReaderSettings CreateReaderSettings()
        {
            var settings = new XmlReaderSettings();
            settings.DtdProcessing = DtdProcessing.Ignore;
            settings.XmlResolver = null;
            settings.MaxCharactersInDocument = kMaxDocumentCharacters;
            settings.MaxCharactersFromEntities = kMaxEntityCharacters;
            settings.IgnoreComments = true;
            settings.IgnoreProcessingInstructions = true;
            return settings;
        }
    }
}
