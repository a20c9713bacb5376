// The fixture of the script-component tests: the fixture scripting manager, the object model's
// classes with the script classes, the message registry, the update lists and a delayed-call
// manager, and helpers that build game objects carrying scripts and read the scripts' trace.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/Objects/GameObject.h"

class ScriptComponentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A script asset for a class of the fixture assembly (namespace MonoTestFixtures).
    MonoScript* NewScript(const char* className, int executionOrder = 0);
    /// A game object, active or not, with a script component of the class (enabled or not).
    MonoBehaviour* NewScriptedObject(const char* className, bool active = true, bool enabled = true);
    /// Everything the scripts recorded since the last call, "Entry;Entry;".
    std::string TakeTrace();
    /// The three passes of a frame: FixedUpdate, Update, LateUpdate (delayed calls first).
    void RunFrame();
    void Destroy(Object* object);
};
