// The menu runs' probe: at the end of every frame it prints the screen shown (with the pop-up's
// mode) and a best score it keeps from the first frame, so a touch script's way through the
// menus and a progress reset can be read from the log. It can also answer a quit question.
using OrvelEngine;

namespace GamePlayerRun
{
    public class MenuRunProbe : MonoBehaviour
    {
        /// The frame at whose end the probe confirms a quit question; 0 for never.
        public int confirmQuitAtFrame;

        int m_Frame;

        void Start()
        {
            ProgressStore.SubmitScore(0, 1, 30);
        }

        void LateUpdate()
        {
            ++m_Frame;
            string popup = AppBootstrap.GetCurrentScreen() == ScreenIndex.Popup ? " mode " + ConfirmPopup.GetMode() : "";
            Trace.Line("frame " + m_Frame + " screen " + AppBootstrap.GetCurrentScreen() + popup + " best " +
                       ProgressStore.GetBestScore(0, 1));
            if (m_Frame == confirmQuitAtFrame)
            {
                AppBootstrap.SetScreen(ScreenIndex.Popup);
                ConfirmPopup.SetMode(ConfirmPopup.QuitMode);
                ConfirmPopup.Confirm();
            }
        }
    }
}
