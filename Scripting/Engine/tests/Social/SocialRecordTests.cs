// The records the backend writes: the same size and field offsets on both sides, their
// conversions (the score's two words, the friend flag, the dates), strings and textures written
// natively that outlive a collection, and backend indexes outside a cache.
using System;
using System.Reflection;
using System.Runtime.InteropServices;
using OrvelEngine;
using OrvelEngine.SocialPlatforms;
using OrvelEngine.SocialPlatforms.GameCenter;
using OrvelTesting;

namespace OrvelEngineSocialTests
{
    public class SocialRecordTests
    {
        static object CallPlatform(string method, params object[] arguments)
        {
            MethodInfo info = typeof(GameCenterPlatform).GetMethod(method, BindingFlags.NonPublic | BindingFlags.Static);
            return info.Invoke(null, arguments);
        }

        static object PlatformField(string name)
        {
            return typeof(GameCenterPlatform).GetField(name, BindingFlags.NonPublic | BindingFlags.Static).GetValue(null);
        }

        static void SetPlatformField(string name, object value)
        {
            typeof(GameCenterPlatform).GetField(name, BindingFlags.NonPublic | BindingFlags.Static).SetValue(null, value);
        }

        // The runtime's layout is what the bridge writes into. Marshal agrees with it for records
        // without engine objects; it would lay a texture field out as an embedded record.
        [Test]
        public void TheRecordsHaveTheBridgesSizesAndOffsets()
        {
            var types = new[] {
                new { type = typeof(GcAchievementData), marshal = true, fields = new[] { "m_Identifier", "m_PercentCompleted", "m_Completed", "m_Hidden", "m_LastReportedDate" } },
                new { type = typeof(GcAchievementDescriptionData), marshal = false, fields = new[] { "m_Identifier", "m_Title", "m_Image", "m_AchievedDescription", "m_UnachievedDescription", "m_Hidden", "m_Points" } },
                new { type = typeof(GcScoreData), marshal = true, fields = new[] { "m_Category", "m_ValueLow", "m_ValueHigh", "m_Date", "m_FormattedValue", "m_PlayerID", "m_Rank" } },
                new { type = typeof(GcUserProfileData), marshal = false, fields = new[] { "m_UserName", "m_UserID", "m_IsFriend", "m_Image" } },
                new { type = typeof(OrvelEngine.SocialPlatforms.Range), marshal = true, fields = new[] { "from", "count" } },
            };
            foreach (var entry in types)
            {
                int[] native = SocialHost.RecordLayout(entry.type.Name);
                int[] managed = SocialHost.ManagedLayout(entry.type);
                Assert.AreEqual(entry.fields.Length + 1, native.Length, entry.type.Name);
                Assert.AreEqual(native.Length, managed.Length, entry.type.Name);
                for (int i = 0; i < native.Length; ++i)
                    Assert.AreEqual(native[i], managed[i], entry.type.Name + (i == 0 ? " size" : "." + entry.fields[i - 1]));
                if (!entry.marshal)
                    continue;
                Assert.AreEqual(native[0], Marshal.SizeOf(entry.type), entry.type.Name + " marshalled size");
                for (int i = 0; i < entry.fields.Length; ++i)
                    Assert.AreEqual(native[i + 1], Marshal.OffsetOf(entry.type, entry.fields[i]).ToInt32(),
                                    entry.type.Name + "." + entry.fields[i] + " marshalled");
            }
        }

        [Test]
        public void AScoresTwoWordsMakeItsValueWithTheLowWordUnsigned()
        {
            int[,] words = { { unchecked((int)0x80000000), 0 }, { -1, 0 }, { 0, 1 }, { -1, -1 }, { 5, -2 } };
            long[] values = { 2147483648L, 4294967295L, 4294967296L, -1L, -8589934587L };
            for (int i = 0; i < values.Length; ++i)
            {
                GcScoreData data = new GcScoreData();
                data.m_ValueLow = words[i, 0];
                data.m_ValueHigh = words[i, 1];
                data.m_Date = 86400;
                Assert.AreEqual(values[i], data.ToScoreRecord().value, "case " + i);
                Assert.AreEqual(new DateTime(1970, 1, 2), data.ToScoreRecord().date);
            }
        }

        // A load of as many profiles as the last: what that load gave the scripts stays theirs.
        [Test]
        public void EachLoadFillsAListOfItsOwn()
        {
            string[][] lists = { new[] { "ClearFriends", "SetFriends", "s_Friends" }, new[] { "ClearUsers", "SetUser", "s_Users" } };
            foreach (string[] list in lists)
            {
                CallPlatform(list[0], 1);
                SocialHost.SendProfile(list[1], "First", "F:1", 1, 0, 0);
                PlayerProfile[] first = (PlayerProfile[])PlatformField(list[2]);
                CallPlatform(list[0], 1);
                PlayerProfile[] second = (PlayerProfile[])PlatformField(list[2]);
                Assert.IsNull(second[0], list[2] + ": the new load starts empty");
                Assert.AreEqual("F:1", first[0].id, list[2] + ": the earlier load's list keeps its profile");
            }
        }

        [Test]
        public void OnlyAFriendFlagOfExactlyOneMakesAFriend()
        {
            int[] flags = { 0, 1, 2, -1 };
            bool[] friends = { false, true, false, false };
            for (int i = 0; i < flags.Length; ++i)
            {
                GcUserProfileData data = new GcUserProfileData();
                data.m_IsFriend = flags[i];
                Assert.AreEqual(friends[i], data.ToPlayerProfile().isFriend, "flag " + flags[i]);
            }
        }

        [Test]
        public void StringsAndTexturesTheBackendWritesOutliveACollection()
        {
            ScoreRecord[] received = null;
            SetPlatformField("s_ScoreLoaderCallback", (Action<IScore[]>)delegate(IScore[] scores) {
                received = (ScoreRecord[])scores;
            });
            const int count = 3000;
            SocialHost.SendScores("collected", 1L << 40, count);
            CallPlatform("ClearFriends", 1);
            SocialHost.SendProfile("SetFriends", "Friend Name", "F:7", 1, 8, 0);
            GC.Collect();
            GC.WaitForPendingFinalizers();
            GC.Collect();

            Assert.AreEqual(count, received.Length);
            for (int i = 0; i < count; ++i)
            {
                Assert.AreEqual("collected", received[i].leaderboardID);
                Assert.AreEqual((1L << 40) + i, received[i].value);
                Assert.AreEqual("P" + i, received[i].userID);
                Assert.AreEqual("#" + i, received[i].formattedValue);
                Assert.AreEqual(i + 1, received[i].rank);
            }
            PlayerProfile friend = ((PlayerProfile[])PlatformField("s_Friends"))[0];
            Assert.AreEqual("Friend Name", friend.userName);
            Assert.AreEqual("F:7", friend.id);
            Assert.IsTrue(friend.isFriend);
            Assert.IsTrue(friend.image != null && friend.image.width == 8, "the native texture");
        }

        [Test]
        public void ABackendIndexOutsideACacheIsLoggedAndStoresNothing()
        {
            CallPlatform("ClearFriends", 1);
            CallPlatform("ClearUsers", 1);
            using (LogRecorder log = new LogRecorder())
            {
                SocialHost.SendProfile("SetFriends", "Far", "F:9", 1, 0, 1);
                SocialHost.SendProfile("SetUser", "Below", "U:9", 0, 0, -1);
                Assert.AreEqual(2, log.Count(LogType.Log, "lies outside"));
                Assert.IsNull(((PlayerProfile[])PlatformField("s_Friends"))[0]);
                Assert.IsNull(((PlayerProfile[])PlatformField("s_Users"))[0]);

                // An image for a missing profile: a blank image stands in, and nothing takes it.
                CallPlatform("SetFriendImage", new Texture2D(4, 4), 3);
                Assert.AreEqual(3, log.Count(LogType.Log, "lies outside"));
                Assert.AreEqual(1, log.Count(LogType.Log, "No friend profile takes the image"));
                CallPlatform("ClearAchievementDescriptions", 0);
                CallPlatform("SetAchievementDescriptionImage", new Texture2D(4, 4), 0);
                Assert.AreEqual(4, log.Count(LogType.Log, "lies outside"));
            }
        }
    }
}
