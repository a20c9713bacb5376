// Lines of UTF-8 text and key/value resources read byte by byte.
using System.Collections.Generic;
using System.Text;
using OrvelTesting;

namespace OrvelUITests
{
    public class ByteReaderTests
    {
        static Dictionary<string, string> Read(string text)
        {
            return new UIByteReader(Encoding.UTF8.GetBytes(text)).ReadKeyValues();
        }

        static string Show(Dictionary<string, string> map)
        {
            List<string> pairs = new List<string>();
            foreach (KeyValuePair<string, string> pair in map)
                pairs.Add(pair.Key + "->" + pair.Value);
            pairs.Sort(System.StringComparer.Ordinal);
            return string.Join("|", pairs.ToArray());
        }

        [Test]
        public void KeyValueResources()
        {
            string[,] cases = {
                { "a=1\r\nb=2", "a->1|b->2" },
                { "\n\n  x = y  ", "x->y" },
                { "a = b = c", "a->b = c" },
                { "k=\n=v\nnothing\nok=1", "ok->1" },
                { "// a comment = not read\nkey = value", "key->value" },
                { "two = first\\nsecond", "two->first\nsecond" },
                { "k = 1\nk = 2", "k->2" },
                { "stadt = Zürich", "stadt->Zürich" },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.AreEqual(cases[i, 1], Show(Read(cases[i, 0])), cases[i, 0]);
            UIByteReader none = new UIByteReader((byte[])null);
            Assert.IsFalse(none.HasMore);
            Assert.AreEqual(0, none.ReadKeyValues().Count);
        }

        [Test]
        public void LinesSkipControlBytesBeforeThemAndEndAtTheData()
        {
            UIByteReader reader = new UIByteReader(Encoding.UTF8.GetBytes("\r\n  first\tline\r\n\r\nlast"));
            Assert.AreEqual("  first\tline", reader.NextLine());
            Assert.IsTrue(reader.HasMore);
            Assert.AreEqual("last", reader.NextLine());
            Assert.IsFalse(reader.HasMore);
            Assert.IsNull(reader.NextLine());
            Assert.IsNull(reader.NextLine());
        }
    }
}
