// The local game service of the social tests and the backend's calls of scripts (the host's
// native side). Completions that queue their answer reach scripts one per frame.
using System;
using System.Runtime.InteropServices;
using OrvelTesting;

namespace OrvelEngineSocialTests
{
    public static class SocialHost
    {
        [DllImport("__Internal")] static extern void SocialTest_SetServicePresent(int present);
        [DllImport("__Internal")] static extern void SocialTest_AllowSignIn(string alias);
        [DllImport("__Internal")] static extern void SocialTest_StoreScore(string category, string playerID, long value,
                                                                         string title);
        [DllImport("__Internal")] static extern void SocialTest_WaitForServiceCompletions();
        [DllImport("__Internal")] static extern void SocialTest_SendProfile(string method, string name, string userID,
                                                                          int isFriend, int imageSize, int index);
        [DllImport("__Internal")] static extern void SocialTest_SendScores(string category, long value, int count);
        [DllImport("__Internal")] static extern int SocialTest_RecordLayout(string name, int[] values, int capacity);
        [DllImport("__Internal")] static extern int SocialTest_ManagedLayout(string nameSpace, string name, int[] values,
                                                                           int capacity);

        public static void SetServicePresent(bool present)
        {
            SocialTest_SetServicePresent(present ? 1 : 0);
        }

        public static void AllowSignIn(string alias)
        {
            SocialTest_AllowSignIn(alias);
        }

        public static void StoreScore(string category, string playerID, long value, string title)
        {
            SocialTest_StoreScore(category, playerID, value, title);
        }

        /// Waits for the service's completions, then runs enough frames to deliver their queued answers.
        public static void Settle(int frames)
        {
            SocialTest_WaitForServiceCompletions();
            EngineHost.StepFrames(frames);
            SocialTest_WaitForServiceCompletions();
        }

        public static void SendProfile(string method, string name, string userID, int isFriend, int imageSize, int index)
        {
            SocialTest_SendProfile(method, name, userID, isFriend, imageSize, index);
        }

        public static void SendScores(string category, long value, int count)
        {
            SocialTest_SendScores(category, value, count);
        }

        /// The native record's size, then its field offsets in order.
        public static int[] RecordLayout(string name)
        {
            int[] values = new int[16];
            int count = SocialTest_RecordLayout(name, values, values.Length);
            Array.Resize(ref values, count);
            return values;
        }

        /// The managed type's size, then its field offsets in order, as the runtime lays them out.
        public static int[] ManagedLayout(Type type)
        {
            int[] values = new int[16];
            int count = SocialTest_ManagedLayout(type.Namespace, type.Name, values, values.Length);
            Array.Resize(ref values, count);
            return values;
        }
    }
}
