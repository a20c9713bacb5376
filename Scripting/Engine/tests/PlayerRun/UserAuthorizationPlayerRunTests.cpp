// User authorization in orvel-player: a script asks for a mode that is not granted, the engine
// shows its dialog in the middle of the screen, and a tap on "Allow" or on "Deny" answers it: the
// script's operation finishes with the mode granted or not and the dialog goes away. Meanwhile a
// second request is done at once with an error, and the script cannot answer for the user; a
// player that quits while the dialog waits ends as any other.
#include "Scripting/Engine/tests/PlayerRun/GUIPlayerRun.h"

namespace {
using GUIPlayerRun::GUIPlayerRunTest;
using GUIPlayerRun::Pixel;
using GUIPlayerRun::Same;
using GUIPlayerRun::Text;

class UserAuthorizationPlayerRunTest : public GUIPlayerRunTest {
protected:
    void SetUp() override { MakeBundle({{"AuthorizationProbe", ""}}); }
};

// On the 640 x 1136 screen the dialog is a box of 560 x 300 from (40, 418); its buttons, 80 high,
// lie 20 above its bottom edge: "Deny" on the left half, "Allow" on the right. Touch points are half
// GUI pixels.
TEST_F(UserAuthorizationPlayerRunTest, TheDialogsAnswerEndsTheRequestEitherWay)
{
    const struct {
        const char* button;
        int x;
        const char* answered;
    } cases[] = {{"Allow", 227, "answered: granted True, request mode 0"},
                 {"Deny", 92, "answered: granted False, request mode 0"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        const std::string touches =
            WriteFile("tap.touch", "6 0 began " + std::to_string(c.x) + " 329\n8 0 ended " + std::to_string(c.x) + " 329\n");
        const std::string output = RunPlayer(12, "-touchScript '" + touches + "' -screenshot 4:'" + PathOf("asking.png") +
                                                     "' -screenshot 12:'" + PathOf("answered.png") + "'");
        const std::vector<std::string> lines = GUIPlayerRun::TraceLines(output);
        const std::vector<std::string> expected = {"granted modes answered, request mode 0",
                                                   "asked: request mode 4, granted False",
                                                   "second request answered, request mode 4",
                                                   "own reply: request mode 4, granted False", c.answered};
        EXPECT_EQ(expected, lines) << output;
        EXPECT_NE(std::string::npos, output.find("A RequestUserAuthorization is already pending.")) << output;
        EXPECT_NE(std::string::npos, output.find("is answered by the authorization dialog only")) << output;

        GUIPlayerRun::Image asking, answered;
        ASSERT_TRUE(GUIPlayerRun::ReadImage(PathOf("asking.png"), asking)) << output;
        ASSERT_TRUE(GUIPlayerRun::ReadImage(PathOf("answered.png"), answered)) << output;
        const Pixel background = asking.At(620, 1100);
        // Inside the box, between its text and its buttons; and inside each button.
        for (const auto& at : {std::make_pair(320, 590), std::make_pair(120, 660), std::make_pair(520, 660)})
        {
            EXPECT_FALSE(Same(asking.At(at.first, at.second), background, 20))
                << at.first << "," << at.second << " while asking: " << Text(asking.At(at.first, at.second));
            EXPECT_TRUE(Same(answered.At(at.first, at.second), background, 4))
                << at.first << "," << at.second << " once answered: " << Text(answered.At(at.first, at.second));
        }
    }
}

// Nobody answers: the player quits with the request still waiting and ends cleanly, the dialog
// and the operation given back with the rest.
TEST_F(UserAuthorizationPlayerRunTest, APlayerQuitWhileTheDialogWaitsEndsCleanly)
{
    const std::string output = RunPlayer(6);
    const std::vector<std::string> lines = GUIPlayerRun::TraceLines(output);
    ASSERT_FALSE(lines.empty()) << output;
    EXPECT_EQ("own reply: request mode 4, granted False", lines.back()) << output;
}

}  // namespace
