// Widget-style animations whose event handlers destroy objects (their own and others), disable
// other animations, stop their own, remove the clip that fires and queue clips while the
// animation manager walks them: every later frame runs on what is left.
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/tests/AnimationTestWorld.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/ManagerContext.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {
class AnimationEventPlayTest : public AnimationWorldTest {
protected:
    /// A looping one-second clip on the object's position with one event at `time`.
    AnimationClip& EventClip(const char* name, const char* function, float time, const char* data = "")
    {
        AnimationClip& clip = NewClip(name);
        AddCurve(clip, "", 4, 0, "localPosition.y", {{0, 0}, {1, 1}});
        clip.SetWrapMode(kWrapLoop);
        AnimationEvent event;
        event.time = time;
        event.functionName = function;
        event.data = data;
        clip.AddEvent(event);
        return clip;
    }
    void SetOther(GameObject* other)
    {
        MonoClassField* field = mono_class_get_field_from_name(AnimationFixtureClass("WidgetEvents"), "other");
        MonoVTable* vtable = mono_class_vtable(mono_domain_get(), AnimationFixtureClass("WidgetEvents"));
        ScriptingObjectPtr wrapper = other != nullptr ? GetScriptingWrapperForObject(other) : nullptr;
        mono_field_static_set_value(vtable, field, wrapper);
    }
    void TearDown() override
    {
        SetOther(nullptr);
        AnimationWorldTest::TearDown();
    }
};
}

TEST_F(AnimationEventPlayTest, HandlersThatDestroyAndChangeAnimationsLeaveTheWalkIntact)
{
    const char* const handlers[] = {"DestroySelf", "DestroyOther", "DisableOther", "StopOwn", "RemoveOwnClip", "QueueOwn"};
    std::vector<int> objects;
    for (int i = 0; i < 12; ++i)
    {
        GameObject& widget = NewObject(("Widget" + std::to_string(i)).c_str());
        AddScript(widget, "WidgetEvents");
        const char* handler = handlers[i % 6];
        AnimationClip& pop = EventClip("pop", handler, 0.05f * float(i % 4 + 1), "pop");
        AnimationClip& idle = EventClip("idle", "QueueOwn", 0.5f, "pop");
        Animation& animation = AddAnimationWithClips(widget, {&pop, &idle});
        animation.Play("pop", 0);
        animation.Blend("idle", 0.5f, 0.0f);
        objects.push_back(widget.GetInstanceID());
    }
    SetOther(PPtr<GameObject>(objects[5]));
    for (int frame = 0; frame < 60; ++frame)
    {
        RunFrame();
        Advance(1.0 / 30.0);
        // The destructions the handlers asked for.
        static_cast<DelayedCallManager*>(GetManagerPtrFromContext(ManagerContext::kDelayedCallManager))->Update(kRunInFrame);
        if (frame == 20)
            SetOther(PPtr<GameObject>(objects[11]));
    }
    int alive = 0;
    for (int id : objects)
        if (GameObject* widget = PPtr<GameObject>(id))
        {
            ++alive;
            Animation* animation = widget->QueryComponent<Animation>();
            ASSERT_NE(nullptr, animation);
            for (AnimationState* state : animation->GetStates())
                EXPECT_NE(nullptr, state->GetClip());
        }
    // The two self-destroying widgets and the two others named went; the rest play on.
    EXPECT_EQ(8, alive);
}
