// Script behaviours as GUI listeners: each "OnGUI" runs for the layout pass and the event, one
// script's exception is logged and the others still run; a null content is reported and drawn
// as empty.
#include <gtest/gtest.h>

#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/GUIScripting.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

namespace {

// Brackets each test with a live GUI manager. The scripted objects made through the base fixture
// belong to the time between the two calls.
class GUIDispatchTest : public ScriptComponentTest {
protected:
    void SetUp() override
    {
        ScriptComponentTest::SetUp();
        InitGUIManager();
    }
    void TearDown() override
    {
        // Reverse of the order in SetUp: the manager is cleaned up while what the base fixture set
        // up still stands.
        CleanupGUIManager();
        ScriptComponentTest::TearDown();
    }
};

// Sets only the type; the other fields stay as the event's construction leaves them.
InputEvent KeyDown()
{
    InputEvent event;
    event.type = kInputEventKeyDown;
    return event;
}

} // namespace

TEST_F(GUIDispatchTest, OneScriptsExceptionDoesNotStopTheOthers)
{
    NewScriptedObject("ThrowingGUIScript");
    NewScriptedObject("GUITraceScript");
    // Discards what creating the two objects traced, so that the comparison below sees the calls
    // of the event alone.
    TakeTrace();
    LogCapture log;
    GetGUIManager().DoGUIEvent(KeyDown(), true);
    // The throwing script comes first in both passes, so each "OnGUI" after it shows that the pass
    // went on. Two passes with one exception each give the two log entries below.
    EXPECT_EQ("Throwing;OnGUI;Throwing;OnGUI;", TakeTrace()) << "layout pass, then the event";
    EXPECT_EQ(2u, log.Count()) << "each exception is logged";
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("GUI failed"));
}

TEST_F(GUIDispatchTest, ADisabledScriptLeavesTheListeners)
{
    MonoBehaviour* script = NewScriptedObject("GUITraceScript");
    TakeTrace();
    // Disabled only after its creation, so an empty trace means that neither the layout pass nor
    // the event reached it.
    script->SetEnabled(false);
    GetGUIManager().DoGUIEvent(KeyDown(), true);
    EXPECT_EQ("", TakeTrace());
}

TEST(GUIContentConversion, ANullContentIsReportedAndEmpty)
{
    StartTestScriptingRuntime();
    LogCapture log;
    GUIContent& content = ManagedGUIContentToTempNative(nullptr);
    // Asserted, because the next line reads the first message.
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("GUIContent is null. Use GUIContent.none.", log.GetMessages()[0]);
    EXPECT_TRUE(content.text.IsEmpty());
    EXPECT_TRUE(content.tooltip.IsEmpty());
    EXPECT_EQ(0, content.image);
}

TEST(GUIContentConversion, TheTextsBorrowTheManagedStrings)
{
    StartTestScriptingRuntime();
    MonoClass* klass = GetFixtureClass("GUIContent", true);
    ASSERT_NE(nullptr, klass);
    MonoObject* managed = mono_object_new(mono_domain_get(), klass);
    // mono_object_new only allocates; this call runs the default constructor.
    mono_runtime_object_init(managed);
    MonoString* text = mono_string_new(mono_domain_get(), "Play");
    // For a field of reference type the value passed is the object pointer itself, not its
    // address.
    mono_field_set_value(managed, mono_class_get_field_from_name(klass, "textValue"), text);
    GUIContent& content = ManagedGUIContentToTempNative(managed);
    ASSERT_EQ(4, content.text.GetLength());
    // Compares addresses, not letters: the native text points at the managed string's own
    // characters, so it is valid only as long as that string is.
    EXPECT_EQ(reinterpret_cast<const uint16_t*>(mono_string_chars(text)), content.text.GetText());
    EXPECT_FALSE(content.text.IsOwner());
    EXPECT_TRUE(content.tooltip.IsEmpty());
    const UTF16String copy(content.text);
    EXPECT_TRUE(copy.IsOwner()) << "a copy owns its characters";
}
