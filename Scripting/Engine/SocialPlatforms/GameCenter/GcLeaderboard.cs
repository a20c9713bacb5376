// The native companion of one leaderboard query: the backend's leaderboard (first field, zero
// when there is none) and the query its results go into. A new load releases the previous one.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine.SocialPlatforms.GameCenter
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class GcLeaderboard
    {
#pragma warning disable 649
        IntPtr m_InternalLeaderboard;
#pragma warning restore 649
        LeaderboardQuery m_GenericLeaderboard;

        internal GcLeaderboard(LeaderboardQuery board)
        {
            m_GenericLeaderboard = board;
        }

        ~GcLeaderboard()
        {
            Dispose();
        }

        internal bool Contains(LeaderboardQuery board)
        {
            return m_GenericLeaderboard == board;
        }

        /// False once disposed.
        internal bool HasNativeLeaderboard
        {
            get { return m_InternalLeaderboard != IntPtr.Zero; }
        }

        internal void SetScores(GcScoreData[] scoreDatas)
        {
            if (m_GenericLeaderboard == null)
                return;
            IScore[] scores = new IScore[scoreDatas.Length];
            for (int i = 0; i < scoreDatas.Length; ++i)
                scores[i] = scoreDatas[i].ToScoreRecord();
            m_GenericLeaderboard.SetScores(scores);
        }

        internal void SetLocalScore(GcScoreData scoreData)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetLocalUserScore(scoreData.ToScoreRecord());
        }

        internal void SetMaxRange(uint maxRange)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetMaxRange(maxRange);
        }

        internal void SetTitle(string title)
        {
            if (m_GenericLeaderboard != null)
                m_GenericLeaderboard.SetTitle(title);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void Internal_LoadScores(string category, int from, int count, int playerScope, int timeScope);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern void Internal_LoadScoresWithUsers(string category, int timeScope, string[] userIDs);

        [MethodImpl(MethodImplOptions.InternalCall)]
        internal extern bool Loading();

        /// Releases the backend's leaderboard; a later call does nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Dispose();
    }
}
