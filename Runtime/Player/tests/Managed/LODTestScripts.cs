// Scripts of the level-of-detail player test: a dolly that moves the camera back along -z.
using System;
using System.Globalization;
using OrvelEngine;

namespace PlayerTestScripts
{
    // Holds the camera at 3, then 12, then 60 in front of the origin, ten updates each, and
    // traces each move with the update it came in.
    public class LODDollyScript : MonoBehaviour
    {
        static readonly float[] Distances = { 3, 12, 60 };
        const int UpdatesPerStop = 10;
        int m_Updates;
        int m_Stop = -1;

        void Update()
        {
            int stop = Math.Min(m_Updates / UpdatesPerStop, Distances.Length - 1);
            if (stop != m_Stop) {
                m_Stop = stop;
                transform.position = new Vector3(0, 0, -Distances[stop]);
                Console.WriteLine(string.Format(CultureInfo.InvariantCulture, "trace dolly {0} at update {1}",
                                                Distances[stop], m_Updates));
            }
            ++m_Updates;
        }
    }
}
