// A fresh GUI state for each test, with permanent ids starting over at 1 and no hot control.
#pragma once

#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIState.h"

#include <gtest/gtest.h>

class GUIStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGUIState();
        GetGUIPersistentState() = GUIPersistentState();
        SetGUIServices(GUIServices());
    }
    void TearDown() override
    {
        CleanupGUIState();
        GetGUIPersistentState() = GUIPersistentState();
        SetGUIServices(GUIServices());
    }
    GUIState& State() { return GetGUIState(); }
    InputEvent& Event() { return *GetGUIState().currentEvent; }
    void SetEventType(int type) { Event().type = type; }
};
