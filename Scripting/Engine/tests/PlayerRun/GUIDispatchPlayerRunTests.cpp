// Two scripts' GUI in orvel-player, driven by a touch script: each event comes after its layout
// pass, input goes from the front script (the smaller depth) to the back one and repaints the
// other way, what one script sets is not in force in the other, and the hot control one takes on
// the press is the other's too.
#include "Scripting/Engine/tests/PlayerRun/GUIPlayerRun.h"

#include <algorithm>

namespace {
using GUIPlayerRun::GUIPlayerRunTest;

TEST_F(GUIPlayerRunTest, TwoScriptsSeeATouchInDispatchOrderAndShareOnlyTheHotControl)
{
    MakeBundle({{"BackDispatchProbe", ""}, {"FrontDispatchProbe", ""}});
    const std::string touches = WriteFile("tap.touch", "4 0 began 100 200\n6 0 ended 100 200\n");
    const std::string output = RunPlayer(8, "-touchScript '" + touches + "'");
    const std::vector<std::string> lines = GUIPlayerRun::TraceLines(output);

    std::string hot;
    for (const std::string& line : lines)
        if (line.compare(0, 14, "back took hot ") == 0)
            hot = line.substr(14);
    ASSERT_FALSE(hot.empty()) << output;
    const std::string front = " enabled True depth 1 hot ";
    const std::vector<std::string> expected = {
        // The press: layout in registration order, then input from the smallest depth up.
        "back Layout", "front Layout" + front + "0", "front MouseDown" + front + "0", "back MouseDown",
        "back took hot " + hot,
        // Repaints from the back to the front, the hot control taken.
        "back Layout", "front Layout" + front + hot, "back Repaint", "front Repaint" + front + hot,
    };
    const std::string seen = GUIPlayerRun::Joined(lines);
    EXPECT_NE(std::string::npos, seen.find(GUIPlayerRun::Joined(expected))) << output;
    // The release reaches both, front first, and the back one releases the hot control.
    const std::vector<std::string> release = {"front MouseUp" + front + hot, "back MouseUp"};
    EXPECT_NE(std::string::npos, seen.find(GUIPlayerRun::Joined(release))) << output;
    const auto lastRepaint = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& line) {
        return line.compare(0, 13, "front Repaint") == 0;
    });
    ASSERT_NE(lines.rend(), lastRepaint) << output;
    EXPECT_EQ("front Repaint" + front + "0", *lastRepaint) << "released\n" << output;
}

}  // namespace
