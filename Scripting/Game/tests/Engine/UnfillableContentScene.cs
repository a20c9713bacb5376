// Content that cannot fill a question: every record of the level names one place, so each draw
// of a wrong answer finds the right one again until the draws run out (DrawsPerRecord for each
// record). The content provider tests and the benchmark of the give-up's cost by the content's
// size run it.
using System.Collections.Generic;
using System.Text;

namespace GameEngineTests
{
    public static class UnfillableContentScene
    {
        /// The document of `records` records of one place in the first level of mode 0.
        public static string Document(int records)
        {
            StringBuilder xml = new StringBuilder("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Content>\n");
            for (int i = 0; i < records; ++i)
                xml.Append("  <Place name=\"place.Lone\" shape=\"Shape_Lone\" level=\"")
                   .Append(GameData.LevelNames[0][0]).Append("\" category=\"country\"/>\n");
            return xml.Append("</Content>\n").ToString();
        }

        /// Makes the records the content of mode 0's first level, as a load does.
        public static void Load(int records)
        {
            GameData.CurrentMode = 0;
            GameData.CurrentLevel = 0;
            ContentProvider.Records = ContentProvider.ParseRecords(Document(records), "unfillable");
            ContentProvider.PrepareOrder();
        }

        /// The options of the next question: none, once the draws ran out.
        public static int Draw()
        {
            List<string> options = ContentProvider.NextQuestion();
            return options != null ? options.Count : -1;
        }
    }
}
