/*
 * Checks the order and number of calls made by the start-up walk and the clean-up walk over
 * registered callback pairs. Each callback appends a short tag to one shared trace string, so a
 * single comparison shows what ran, in which order and how often. Registrations outlive a test, so
 * the fixture resets them before and after each one and empties the trace at the start.
 */
#include "Runtime/Core/Startup/RuntimeInitialize.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string g_Trace;

void Init0() { g_Trace += "i0 "; }
void Init1() { g_Trace += "i1 "; }
void Init2() { g_Trace += "i2 "; }
void Clean0() { g_Trace += "c0 "; }
void Clean1() { g_Trace += "c1 "; }
void Clean2() { g_Trace += "c2 "; }
void InitLate() { g_Trace += "late "; }
void InitRegistering()
{
    g_Trace += "reg ";
    // Asks for order -5, ahead of all others in these tests, at a time when the walk has already
    // begun.
    RegisterRuntimeCallbackEntry(InitLate, nullptr, -5);
}

class RuntimeCallbacks : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRuntimeCallbacksForTests();
        g_Trace.clear();
    }
    void TearDown() override { ResetRuntimeCallbacksForTests(); }
};
}

TEST_F(RuntimeCallbacks, InitialisersRunByOrderAndCleanupsInReverse)
{
    // Registered in the order 1, 0, 2, so neither registration order nor its reverse can produce
    // the expected trace.
    RegisterRuntimeCallbackEntry(Init1, Clean1, 1);
    RegisterRuntimeCallbackEntry(Init0, Clean0, 0);
    RegisterRuntimeCallbackEntry(Init2, Clean2, 2);
    RunRuntimeInitializers();
    RunRuntimeCleanups();
    EXPECT_EQ("i0 i1 i2 c2 c1 c0 ", g_Trace);
}

// Two fixtures of one test program may both ask for the start-up: a second walk would make every
// initialiser's state again and lose the first.
TEST_F(RuntimeCallbacks, InitialisersRunOnceUntilTheCleanupsAndAgainAfterThem)
{
    RegisterRuntimeCallbackEntry(Init0, Clean0, 0);
    RunRuntimeInitializers();
    // Must do nothing; a second walk would put another "i0 " into the trace before the clean-up.
    RunRuntimeInitializers();
    RunRuntimeCleanups();
    RunRuntimeInitializers();
    EXPECT_EQ("i0 c0 i0 ", g_Trace);
}

TEST_F(RuntimeCallbacks, NullInitialiserIsSkippedButStillCleansUp)
{
    RegisterRuntimeCallbackEntry(nullptr, Clean0, 0);
    RunRuntimeInitializers();
    EXPECT_EQ("", g_Trace);
    RunRuntimeCleanups();
    EXPECT_EQ("c0 ", g_Trace);
}

TEST_F(RuntimeCallbacks, EntryRegisteredByAnInitialiserRunsInTheSameWalkUnsorted)
{
    RegisterRuntimeCallbackEntry(InitRegistering, nullptr, 0);
    RegisterRuntimeCallbackEntry(Init1, nullptr, 1);
    RunRuntimeInitializers();
    // The late entry has the lowest order, -5, yet comes after "i1 ": it is reached at the end of
    // the running walk instead of being sorted in.
    EXPECT_EQ("reg i1 late ", g_Trace);
}

TEST_F(RuntimeCallbacks, ReturnsOwnerUnchanged)
{
    static int owner = 7;
    int& result = RegisterRuntimeCallbacks(owner, Init0, nullptr, 0);
    // Comparing addresses shows that the result refers to the owner itself and is no copy with the
    // same value.
    EXPECT_EQ(&owner, &result);
    EXPECT_EQ(1, GetRuntimeCallbackCount());
}

TEST_F(RuntimeCallbacks, FortyFirstRegistrationAbortsInsteadOfOverwriting)
{
    for (int i = 0; i < kMaxRuntimeCallbacks; ++i)
        RegisterRuntimeCallbackEntry(nullptr, nullptr, i);
    // The loop has filled the table to its 40 entries. EXPECT_DEATH runs the extra registration in
    // a child process, so the abort does not end the test program.
    EXPECT_DEATH(RegisterRuntimeCallbackEntry(nullptr, nullptr, 0), "more than 40 start-up registrations");
}
