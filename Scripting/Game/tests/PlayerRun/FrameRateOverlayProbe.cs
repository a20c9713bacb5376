// Beside the frame-rate overlay in a GUI player run: asks for the run's frame rate before the
// first frame and prints, at the end of every frame, the overlay's window, text and the time scale.
using System;
using OrvelEngine;

namespace GamePlayerRun
{
    public class FrameRateOverlayProbe : MonoBehaviour
    {
        public int frameRate = 30;
        int m_Frame;

        void Awake()
        {
            Application.targetFrameRate = frameRate;
        }

        void LateUpdate()
        {
            ++m_Frame;
            FrameRateOverlay overlay = GetComponent<FrameRateOverlay>();
            Rect window = overlay.windowRect;
            Console.WriteLine("trace gui frame " + m_Frame + " window " + window.x + " " + window.y + " " + window.width +
                              " " + window.height + " text " + overlay.rateText + " timeScale " + Time.timeScale);
        }
    }
}
