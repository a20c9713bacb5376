// Script component of the player's test of terrains loaded through the loading thread: it starts
// the load of the next level and keeps its own frames changing the instance-ID map (an object made
// and destroyed each frame) until the level is in, then checks the level's marker and quits
// ("trace terrains ...").
using System;
using System.Collections;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class TerrainLevelLoadingScript : MonoBehaviour
    {
        bool m_Loading;

        static void Trace(string message) { Console.WriteLine("trace terrains " + message); }

        void Start()
        {
            DontDestroyOnLoad(gameObject);
            StartCoroutine(LoadAndQuit());
        }

        void Update()
        {
            if (m_Loading)
                Destroy(new GameObject("Frame Marker"));
        }

        IEnumerator LoadAndQuit()
        {
            m_Loading = true;
            AsyncOperation load = Application.LoadLevelAdditiveAsync(1);
            Trace("load started");
            yield return load;
            m_Loading = false;
            Trace("level in, marker found " + (GameObject.Find("Terrains Loaded") != null));
            Application.Quit();
        }
    }
}
