// The drawing loader: declarations, comments and fragments load; entity bombs and external
// definitions are refused or skipped without reading anything.
using System;
using System.IO;
using System.Xml;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class XmlDocumentLoaderTests
    {
        // Far above what refusing a small document takes, far below what expanding one would.
        // (The refusal's time is the entity-bomb benchmark's.)
        const long kRefusalMemoryLimitBytes = 32L * 1024 * 1024;

        internal const string kBillionLaughs =
            "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n" +
            " <!ENTITY lol1 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">\n" +
            " <!ENTITY lol2 \"&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;&lol1;\">\n" +
            " <!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">\n" +
            " <!ENTITY lol4 \"&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;\">\n" +
            " <!ENTITY lol5 \"&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;\">\n" +
            " <!ENTITY lol6 \"&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;&lol5;\">\n" +
            " <!ENTITY lol7 \"&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;&lol6;\">\n" +
            " <!ENTITY lol8 \"&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;&lol7;\">\n" +
            " <!ENTITY lol9 \"&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;&lol8;\">\n" +
            "]>\n<drawing><text>&lol9;</text></drawing>\n";

        [Test]
        public void DeclarationAndCommentsAreSkipped()
        {
            XmlDocument document = XmlDocumentLoader.LoadText(
                "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- drawn by hand -->\n<?render fast?>\n" +
                "<drawing width=\"10\"><!-- inner --><rect x=\"1\"/></drawing>");
            Assert.AreEqual("drawing", document.FirstChild.Name, "the root is the first child");
            Assert.AreEqual(1, document.ChildNodes.Count);
            Assert.AreEqual(1, document.DocumentElement.ChildNodes.Count, "the inner comment is gone");
            Assert.AreEqual("rect", document.DocumentElement.FirstChild.Name);
        }

        [Test]
        public void FragmentsLoadAsDocuments()
        {
            XmlDocument document = XmlDocumentLoader.LoadText("<path d=\"M 0 0 L 1 1 z\" style=\"fill:#fff\"/>");
            Assert.AreEqual("path", document.FirstChild.Name);
            Assert.AreEqual("M 0 0 L 1 1 z", document.DocumentElement.GetAttribute("d"));
        }

        [Test]
        public void BadTextRaisesXmlErrors()
        {
            Assert.Throws<XmlException>(() => XmlDocumentLoader.LoadText(""));
            Assert.Throws<XmlException>(() => XmlDocumentLoader.LoadText("<drawing><g></drawing>"));
        }

        [Test]
        public void EntityBombsAreRefusedWithinBounds()
        {
            long memoryBefore = GC.GetTotalMemory(true);
            Assert.Throws<XmlException>(() => XmlDocumentLoader.LoadText(kBillionLaughs));
            long grown = GC.GetTotalMemory(false) - memoryBefore;
            Assert.IsTrue(grown < kRefusalMemoryLimitBytes, "the heap grew by " + grown + " bytes");
        }

        [Test]
        public void InternalEntitiesAreNotExpanded()
        {
            Assert.Throws<XmlException>(() => XmlDocumentLoader.LoadText("<!DOCTYPE drawing [<!ENTITY a \"x\">]><drawing>&a;</drawing>"));
            XmlDocument plain = XmlDocumentLoader.LoadText("<drawing>&lt;&amp;&#65;</drawing>");
            Assert.AreEqual("<&A", plain.DocumentElement.InnerText, "predefined and character references still read");
        }

        [Test]
        public void ExternalDefinitionsAreNeverRead()
        {
            string folder = Path.Combine(Path.GetTempPath(), "OrvelVectorShapesTests-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            try
            {
                // Reading this definition file would fail the load: it is not a definition.
                string broken = Path.Combine(folder, "broken.dtd");
                File.WriteAllText(broken, "<!ELEMENT this is not a definition");
                string brokenUri = new Uri(broken).AbsoluteUri;
                XmlDocument document = XmlDocumentLoader.LoadText(
                    "<?xml version=\"1.0\"?>\n<!DOCTYPE drawing PUBLIC \"-//Drawing//DTD 1.1//EN\" \"" + brokenUri + "\">\n<drawing/>");
                Assert.AreEqual("drawing", document.DocumentElement.Name);

                // Reading this one would define the entity and let the load succeed.
                string defining = Path.Combine(folder, "defining.dtd");
                File.WriteAllText(defining, "<!ENTITY greeting \"hello\">");
                string definingUri = new Uri(defining).AbsoluteUri;
                Assert.Throws<XmlException>(() => XmlDocumentLoader.LoadText(
                    "<!DOCTYPE drawing SYSTEM \"" + definingUri + "\"><drawing>&greeting;</drawing>"));

                // An external entity naming a file is refused, not fetched.
                string secret = Path.Combine(folder, "secret.txt");
                File.WriteAllText(secret, "secret");
                Assert.Throws<XmlException>(() => XmlDocumentLoader.LoadText(
                    "<!DOCTYPE drawing [<!ENTITY leak SYSTEM \"" + new Uri(secret).AbsoluteUri + "\">]><drawing>&leak;</drawing>"));
            }
            finally
            {
                Directory.Delete(folder, true);
            }
        }
    }
}
