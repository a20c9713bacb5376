// The built-in dialog the engine shows while a user-authorization request waits: what is asked
// for, in a box in the middle of the screen, and the two buttons that answer. The engine makes
// it, as the only receiver of GUI events, and removes it once the request is answered.
using System.Collections.Generic;

namespace OrvelEngine
{
    internal sealed class UserAuthorizationDialog : MonoBehaviour
    {
        const int kWebCam = 1;
        const int kMicrophone = 2;
        const float kWidth = 560f;
        const float kHeight = 300f;
        const float kMargin = 20f;
        const float kButtonHeight = 80f;

        void OnGUI()
        {
            var box = new Rect((Screen.width - kWidth) * 0.5f, (Screen.height - kHeight) * 0.5f, kWidth, kHeight);
            GUI.Box(box, "Permission");
            GUI.Label(new Rect(box.x + kMargin, box.y + 2f * kMargin, kWidth - 2f * kMargin, kHeight - kButtonHeight - 4f * kMargin),
                      Question(Application.GetUserAuthorizationRequestMode()));
            float buttonWidth = (kWidth - 3f * kMargin) * 0.5f;
            float buttonTop = box.yMax - kMargin - kButtonHeight;
            if (GUI.Button(new Rect(box.x + kMargin, buttonTop, buttonWidth, kButtonHeight), "Deny"))
                Application.ReplyToUserAuthorizationRequest(false);
            else if (GUI.Button(new Rect(box.x + 2f * kMargin + buttonWidth, buttonTop, buttonWidth, kButtonHeight), "Allow"))
                Application.ReplyToUserAuthorizationRequest(true);
        }

        static string Question(int mode)
        {
            var asked = new List<string>();
            if ((mode & kWebCam) != 0)
                asked.Add("the camera");
            if ((mode & kMicrophone) != 0)
                asked.Add("the microphone");
            int others = mode & ~(kWebCam | kMicrophone);
            if (others != 0)
                asked.Add("further devices (mode " + others + ")");
            return "This application asks to use " + string.Join(" and ", asked.ToArray()) + ".";
        }
    }
}
