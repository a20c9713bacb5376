// Notification delivery: name and object filters, order, and removal while posting.
#include "Platform/Foundation/NSNotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Registers observers on a local center, posts to them and compares the recorded calls with the
// expected ones. An empty name or a null object in a registration matches whatever is posted.
TEST(NSNotificationCenterTest, DeliversByNameAndObjectInOrderOfRegistration)
{
    NSNotificationCenter center;
    int sender = 0, other = 0;
    std::vector<std::string> calls;
    center.addObserver(&calls, [&](const NSNotification& n) { calls.push_back("any:" + n.userInfo.at("k")); },
                       "ping", nullptr);
    center.addObserver(&calls, [&](const NSNotification&) { calls.push_back("sender"); }, "ping", &sender);
    center.addObserver(&calls, [&](const NSNotification&) { calls.push_back("all names"); }, "", nullptr);

    center.postNotification("ping", &other, {{"k", "1"}});
    center.postNotification("ping", &sender, {{"k", "2"}});
    center.postNotification("pong", &sender);
    // The first post skips the observer bound to `sender`, the second reaches all three, and
    // "pong" reaches only the one without a name.
    EXPECT_EQ((std::vector<std::string>{"any:1", "all names", "any:2", "sender", "all names", "all names"}), calls);
}

TEST(NSNotificationCenterTest, ObserverRemovedDuringAPostIsNotCalled)
{
    NSNotificationCenter center;
    int first = 0, second = 0;
    int secondCalls = 0;
    // Registration order makes this observer run first, so the second is removed while its call in
    // the same post is still due.
    center.addObserver(&first, [&](const NSNotification&) { center.removeObserver(&second); }, "ping", nullptr);
    center.addObserver(&second, [&](const NSNotification&) { ++secondCalls; }, "ping", nullptr);
    center.postNotification("ping", nullptr);
    EXPECT_EQ(0, secondCalls);
    EXPECT_EQ(1u, center.GetObserverCount("ping"));
}
}
