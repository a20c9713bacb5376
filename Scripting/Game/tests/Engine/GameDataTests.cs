// The game's tables on the engine: the daily table comes from the text resource the table file
// names (the bundle's baked content), '#' lines and line breaks aside; a short one is reported and
// filled with record 0. The tables are read again once a test has made its resource.
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class GameDataTests
    {
        [Test]
        public void TheDailyTableIsTheTextResourceTheTablesName()
        {
            System.Text.StringBuilder text = new System.Text.StringBuilder("# days 1 to 366\n");
            for (int day = 0; day < GameData.DaysInYear; ++day)
                text.Append((day * 7) % 200).Append(day % 10 == 9 ? "\n" : " ");
            Assert.IsTrue(EngineHost.CreateTextAsset("Content/DailyRecordTable", text.ToString(), true));
            StaticState.StartOver(typeof(GameData));
            Assert.AreEqual("Content/DailyRecordTable", GameData.DailyRecordTablePath);
            Assert.AreEqual(GameData.DaysInYear, GameData.DailyRecordTable.Length);
            Assert.AreEqual(0, GameData.DailyRecordTable[0]);
            Assert.AreEqual(7, GameData.DailyRecordTable[1]);
            Assert.AreEqual((365 * 7) % 200, GameData.DailyRecordTable[365]);
        }

        [Test]
        public void AShortDailyTableIsFilledWithTheFirstRecord()
        {
            Assert.IsTrue(EngineHost.CreateTextAsset("Content/DailyRecordTable", "5 6\n7", true));
            StaticState.StartOver(typeof(GameData));
            Assert.AreEqual(GameData.DaysInYear, GameData.DailyRecordTable.Length);
            Assert.AreEqual(7, GameData.DailyRecordTable[2]);
            Assert.AreEqual(0, GameData.DailyRecordTable[3]);
        }
    }
}
