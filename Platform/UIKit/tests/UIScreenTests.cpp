// External screens connecting and disconnecting through the system side, with their
// notifications, and the modes of a screen.
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Screens live in a list shared by the whole process, with the main screen first, and connecting
// or disconnecting one posts a notification that carries it. The first test follows one external
// screen from connection to removal and leaves the list as it was; the second checks a screen
// built directly, outside that list.
TEST(UIScreenTest, ConnectAndDisconnectPostWithTheScreenAndKeepTheMainScreenFirst)
{
    std::vector<std::string> posted;
    std::vector<size_t> screenCounts;
    const void* object = nullptr;
    // Only the address of this variable is used, as the observer's identity.
    int observer = 0;
    for (const char* name : {UIScreenDidConnectNotification, UIScreenDidDisconnectNotification}) {
        NSNotificationCenter::defaultCenter().addObserver(
            &observer,
            [&](const NSNotification& notification) {
                posted.push_back(notification.name);
                // The count is read inside the callback, to catch the list as an observer finds
                // it: 2 after connecting, 1 after disconnecting.
                screenCounts.push_back(UIScreen::screens().size());
                object = notification.object;
            },
            name, nullptr);
    }

    UIScreen* external = UIScreen::ConnectExternalScreen(CGRectMake(0, 0, 1280, 720), 1.0f);
    EXPECT_EQ(external, object);
    ASSERT_EQ(2u, UIScreen::screens().size());
    EXPECT_EQ(UIScreen::mainScreen(), UIScreen::screens()[0]);
    EXPECT_EQ(external, UIScreen::LastExternalScreen());
    EXPECT_FLOAT_EQ(1280.0f, external->preferredMode().size.width);

    // The main screen cannot be disconnected, and the attempt posts nothing.
    EXPECT_FALSE(UIScreen::DisconnectScreen(UIScreen::mainScreen()));
    EXPECT_TRUE(UIScreen::DisconnectScreen(external));
    EXPECT_EQ(external, object) << "posted while the screen still exists";
    EXPECT_FALSE(UIScreen::DisconnectScreen(external)) << "gone";
    // The callbacks refer to locals of this test, so they must be removed before it returns.
    NSNotificationCenter::defaultCenter().removeObserver(&observer);

    EXPECT_EQ((std::vector<std::string>{UIScreenDidConnectNotification, UIScreenDidDisconnectNotification}), posted);
    EXPECT_EQ((std::vector<size_t>{2, 1}), screenCounts) << "the list is up to date when observers hear of it";
    EXPECT_EQ(nullptr, UIScreen::LastExternalScreen());
}

TEST(UIScreenTest, ModesArePixelSizesAndFollowTheBoundsAndScale)
{
    UIScreen screen(CGRectMake(0, 0, 320, 568), 2.0f);
    // Points times scale: 320 x 2 = 640 wide and 568 x 2 = 1136 high. At a scale of 1 the width
    // falls back to 320.
    EXPECT_FLOAT_EQ(640.0f, screen.currentMode().size.width);
    EXPECT_FLOAT_EQ(1136.0f, screen.preferredMode().size.height);
    screen.SetScale(1.0f);
    EXPECT_FLOAT_EQ(320.0f, screen.preferredMode().size.width);
}
}
