// The Animation component: registration with the manager (empty clip lists, culling without
// renderers, activity), the stored form, deactivation, the clip list, and the playback table:
// play and cross-fade with their play modes, queues behind once and looping clips, the last
// sample of a faded state, stop and rewind by name, is-playing through clones, synced layers,
// the failure messages and the states that queue-and-stop cycles leave.
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/IAnimationStateNetworkProvider.h"
#include "Runtime/Animation/tests/AnimationTestWorld.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {
// Adds clips of constant position to the animation world, plus stepping. Since both keys of a clip
// have the same value, the sampled x doesn't depend on the time or the wrap mode, only on which
// states contribute and with what weight.
class AnimationComponentTest : public AnimationWorldTest {
protected:
    /// A clip that holds the local position's x at `x` over [0, length], in the wrap mode.
    AnimationClip& Clip(const char* name, float length, int wrapMode, float x = 0.0f)
    {
        AnimationClip& clip = NewClip(name);
        AddCurve(clip, "", 4, 0, "localPosition.x", {{0.0f, x}, {length, x}});
        clip.SetWrapMode(wrapMode);
        return clip;
    }
    // Reads the position from the transform, so it shows what sampling wrote and not what a state
    // holds.
    static float X(GameObject& gameObject) { return gameObject.QueryComponent<Transform>()->GetLocalPosition().x; }
    /// Advances in steps of `step` seconds for `seconds`.
    void Run(double seconds, double step)
    {
        // The small margin keeps rounding from adding a step: ten times 0.1 sums to just under
        // 1.0, and a bare comparison would then advance an eleventh time.
        for (double t = 0.0; t < seconds - 1e-9; t += step)
            Advance(step);
    }
};
}

TEST_F(AnimationComponentTest, OnlyAnimationsWithStatesAreRegistered)
{
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimation(target);
    EXPECT_FALSE(animation.IsRegistered()) << "an empty clip list";
    EXPECT_EQ(0, animation.GetStateCount());
    // The two ints are the first and last frame, and the full int range excludes no frame. The
    // same call makes the entry, its state and the registration, with no update needed in between.
    animation.AddClip(Clip("walk", 1, kWrapLoop), "walk", INT_MIN, INT_MAX, false);
    EXPECT_TRUE(animation.IsRegistered()) << "adding a clip builds the states";
    EXPECT_EQ(1, animation.GetStateCount());
    EXPECT_EQ(&animation, GetAnimationManager()->GetList(Animation::kFrameUpdateList).First()->GetOwner());

    // The switch takes effect at once: the component is found in the fixed update list without an
    // update having run.
    animation.SetAnimatePhysics(true);
    EXPECT_EQ(&animation, GetAnimationManager()->GetList(Animation::kFixedUpdateList).First()->GetOwner());
    // Being enabled and having an active game object are separate conditions. Either one failing
    // takes the component off the manager even though its state still exists.
    animation.SetEnabled(false);
    EXPECT_FALSE(animation.IsRegistered());
    animation.SetEnabled(true);
    EXPECT_TRUE(animation.IsRegistered());
    target.SetActive(false);
    EXPECT_FALSE(animation.IsRegistered());
}

TEST_F(AnimationComponentTest, CullingByRenderersWithoutAnyRendererNeverAdvances)
{
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimationWithClips(target, {&Clip("walk", 2, kWrapLoop, 1)});
    animation.SetCullingType(3);
    EXPECT_EQ(int(Animation::kCullingBasedOnRenderers), animation.GetCullingType()) << "the bounds modes count as 1";
    // Play succeeds although the target has no renderer. The state is started, but the component
    // is unregistered, so the clock's half second doesn't reach it.
    EXPECT_TRUE(animation.Play("walk", Animation::kStopSameLayer));
    Advance(0.5);
    EXPECT_FALSE(animation.IsRegistered());
    EXPECT_EQ(0.0f, animation.GetState("walk")->GetTime());
    animation.SetCullingType(0);
    EXPECT_TRUE(animation.IsRegistered());
    Advance(0.5);
    // The clock has moved 0.5 s twice, and the state shows both halves: the time spent culled is
    // caught up, not lost. The clip is 2 s long, so the loop doesn't wrap the value.
    EXPECT_FLOAT_EQ(1.0f, animation.GetState("walk")->GetTime()) << "brought up to date with the clock";
}

TEST_F(AnimationComponentTest, StoredCullingTypesTwoAndThreeReadAsOne)
{
    GameObject& target = NewObject("Target");
    Animation& written = AddAnimation(target);
    // These settings are there to be found again after reading, which shows that the fields stored
    // before the culling type are still read at their right places.
    written.SetWrapMode(kWrapPingPong);
    written.SetAnimatePhysics(true);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToVector(written, bytes);
    // One written form is reused for all four values; only its last four bytes change from pass to
    // pass.
    for (int stored : {0, 1, 2, 3})
    {
        // The culling type is the last field.
        std::memcpy(bytes.data() + bytes.size() - 4, &stored, 4);
        // Read into a component of no game object: the stored reference names the writer's.
        Animation* read =
            static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ReadObjectFromVector(*read, bytes);
        EXPECT_EQ(stored == 0 ? 0 : 1, read->GetCullingType()) << stored;
        EXPECT_EQ(int(kWrapPingPong), read->GetWrapMode());
        EXPECT_TRUE(read->GetAnimatePhysics());
        // A new component is produced in each pass, so each is destroyed here before the next one.
        DestroySingleObject(read);
    }
}

TEST_F(AnimationComponentTest, DeactivationStopsTheStatesUnlessItsModeIsOne)
{
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimationWithClips(target, {&Clip("walk", 2, kWrapLoop)});
    animation.Play("walk", 0);
    // Mode 1 leaves the playing state alone, as the check after it shows; mode 0 below stops it.
    animation.Deactivate(1);
    EXPECT_TRUE(animation.IsPlaying());
    // The looping walk keeps this entry waiting, so the queue isn't empty and the next call has
    // something to clear along with the states.
    animation.PlayQueued("walk", Animation::kCompleteOthers, 0);
    animation.Deactivate(0);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_TRUE(animation.GetQueue().empty());
}

TEST_F(AnimationComponentTest, ACrossFadeOfAtMostAMillisecondSwitchesTheLayerAtOnce)
{
    GameObject& target = NewObject("Target");
    Animation& animation =
        AddAnimationWithClips(target, {&Clip("a", 1, kWrapLoop), &Clip("b", 1, kWrapLoop), &Clip("c", 1, kWrapLoop)});
    // Moved before anything plays, so that c is outside the layer that the cross-fade below
    // switches.
    animation.GetState("c")->SetLayer(1);
    animation.Play("a", 0);
    animation.Play("c", 0);
    // The bound includes 0.001 itself. At this length a is disabled with weight 0 and b gets
    // weight 1 directly, with no fade left running.
    animation.CrossFade("b", 0.001f, Animation::kStopSameLayer);
    EXPECT_FALSE(animation.GetState("a")->IsEnabled());
    EXPECT_EQ(0.0f, animation.GetState("a")->GetWeight());
    EXPECT_EQ(1.0f, animation.GetState("b")->GetWeight());
    EXPECT_FALSE(animation.GetState("b")->IsFading());
    EXPECT_TRUE(animation.GetState("c")->IsEnabled()) << "another layer keeps playing";

    // Half a second is above the bound, so b stays enabled for now and fades while a comes in.
    animation.CrossFade("a", 0.5f, Animation::kStopSameLayer);
    EXPECT_TRUE(animation.GetState("b")->IsFading()) << "a longer fade fades";
    animation.Play("a", Animation::kStopAll);
    EXPECT_FALSE(animation.GetState("c")->IsEnabled()) << "play mode 4 stops the other layers too";
}

TEST_F(AnimationComponentTest, AClipQueuedBehindAOnceClipStartsInTheUpdateWhereItEnds)
{
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimationWithClips(target, {&Clip("walk", 2, kWrapOnce), &Clip("jump", 1, kWrapOnce)});
    animation.Play("walk", 0);
    // Queuing plays a clone, not the state called jump. The pointer returned is that clone, and it
    // is disabled until its turn comes.
    AnimationState* clone = animation.PlayQueued("jump", Animation::kCompleteOthers, 0);
    ASSERT_NE(nullptr, clone);
    EXPECT_EQ("jump - Queued Clone", clone->GetName());
    // Three steps bring walk to 1.5 s, half a second short of its end.
    Run(1.5, 0.5);
    EXPECT_FALSE(clone->IsEnabled());
    // Walk's end and the clone's start fall in this one update, which also takes the entry off the
    // queue; no frame passes with neither of them playing.
    Advance(0.5);
    EXPECT_TRUE(clone->IsEnabled()) << "walk reached its end at 2 s";
    EXPECT_FALSE(animation.GetState("walk")->IsEnabled());
    EXPECT_TRUE(animation.GetQueue().empty());
}

TEST_F(AnimationComponentTest, AClipQueuedBehindALoopWaitsUntilTheLoopStops)
{
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimationWithClips(target, {&Clip("run", 1, kWrapLoop), &Clip("jump", 1, kWrapOnce)});
    animation.Play("run", 0);
    AnimationState* clone = animation.PlayQueued("jump", Animation::kCompleteOthers, 0);
    // Five passes of the one-second loop go by. A looping state has no end to wait for, so the
    // entry stays queued.
    Run(5.0, 0.5);
    EXPECT_FALSE(clone->IsEnabled());
    // Stopping run by name leaves the queued jump in place. The clone starts in the update that
    // follows.
    animation.Stop("run");
    Advance(0.5);
    EXPECT_TRUE(clone->IsEnabled());
}

TEST_F(AnimationComponentTest, AQueuedCrossFadeStartsBeforeTheEndAndTheFadedClipIsSampledOnceAtItsStop)
{
    GameObject& target = NewObject("Target");
    // Walk's huge x makes a tiny weight visible: 10000 × 0.0001001 / 1.0001001 is about 1.0009.
    // Jump holds x at 0 and adds nothing to the sum, so without walk's last sample the result
    // would be 0.
    Animation& animation = AddAnimationWithClips(target, {&Clip("walk", 2, kWrapOnce, 10000), &Clip("jump", 2, kWrapOnce, 0)});
    animation.Play("walk", 0);
    // The fade length is taken off walk's end, 2 − 0.5 = 1.5 s, so that the two clips can overlap.
    AnimationState* clone = animation.CrossFadeQueued("jump", 0.5f, Animation::kCompleteOthers, 0);
    Run(1.0, 0.5);
    EXPECT_FALSE(clone->IsEnabled());
    Advance(0.5);
    EXPECT_TRUE(clone->IsEnabled()) << "at 1.5 s, half a second before walk ends";
    EXPECT_TRUE(clone->IsFading());
    // Walk passes its end: it fades out at once, stops and is sampled a last time at its stop
    // time with weight 0.0001001 beside the faded-in jump.
    Advance(0.6);
    AnimationState& walk = *animation.GetState("walk");
    EXPECT_FALSE(walk.IsEnabled());
    EXPECT_EQ(0.0f, walk.GetWeight()) << "the weight is restored after the last sample";
    EXPECT_NEAR(10000.0f * 0.0001001f / 1.0001001f, X(target), 1e-3);
    // The extra sample is taken once only: in the next update jump alone is sampled and x is
    // exactly 0.
    Advance(0.1);
    EXPECT_EQ(0.0f, X(target));
}

TEST_F(AnimationComponentTest, QueueModeTwoStartsAtOnceAndIsPlayingFollowsTheClonesOfAName)
{
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimationWithClips(target, {&Clip("walk", 2, kWrapOnce), &Clip("jump", 1, kWrapOnce)});
    animation.Play("walk", 0);
    // Leaves an entry waiting behind walk, for the next call to drop.
    animation.PlayQueued("jump", Animation::kCompleteOthers, 0);
    // With kPlayNow the clone is enabled before the call returns, so no Advance is needed. Walk,
    // in the same layer, is stopped.
    AnimationState* now = animation.PlayQueued("jump", Animation::kPlayNow, 0);
    ASSERT_NE(nullptr, now);
    EXPECT_TRUE(now->IsEnabled());
    EXPECT_TRUE(animation.GetQueue().empty()) << "the entry queued before in the layer is dropped";
    EXPECT_FALSE(animation.GetState("jump")->IsEnabled());
    // Asking by name also counts the clones made from that state; the original jump is disabled.
    // An unknown name gives false.
    EXPECT_TRUE(animation.IsPlaying("jump")) << "only its clone plays";
    EXPECT_FALSE(animation.IsPlaying("walk"));
    EXPECT_FALSE(animation.IsPlaying("nothing"));
}

TEST_F(AnimationComponentTest, QueueAndStopCyclesLeaveNoStateBehind)
{
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimationWithClips(target, {&Clip("walk", 2, kWrapOnce), &Clip("jump", 1, kWrapOnce)});
    const int states = animation.GetStateCount();
    for (int i = 0; i < 1000; ++i)
    {
        // The queue mode alternates every pass and the kind of stop every third, so six passes
        // cover each pairing of the two modes with Stop by name and Stop for all.
        animation.PlayQueued("jump", i % 2 == 0 ? Animation::kCompleteOthers : Animation::kPlayNow, 0);
        if (i % 3 == 0)
            animation.Stop("jump");
        else
            animation.Stop();
        // An update runs after each stop, giving the component the chance to drop clones that are
        // no longer in use before the next one is queued.
        Advance(0.02);
    }
    // Only the two states of the attached clips may be left. One leaked clone per pass would make
    // this 1002.
    EXPECT_EQ(states, animation.GetStateCount());
    EXPECT_TRUE(animation.GetQueue().empty());
}

TEST_F(AnimationComponentTest, StopAndRewindByName)
{
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimationWithClips(target, {&Clip("walk", 2, kWrapLoop), &Clip("jump", 1, kWrapOnce)});
    animation.Play("walk", 0);
    animation.PlayQueued("jump", Animation::kCompleteOthers, 0);
    // Three states at this point: walk, jump and the waiting clone.
    const int withClone = animation.GetStateCount();
    // Stopping by name reaches the queue as well. The entry and its clone go, while the original
    // jump state stays and walk plays on.
    animation.Stop("jump");
    EXPECT_TRUE(animation.GetQueue().empty());
    EXPECT_EQ(withClone - 1, animation.GetStateCount()) << "the clone that never started is gone";
    EXPECT_TRUE(animation.IsPlaying("walk"));

    AnimationState* clone = animation.PlayQueued("walk", Animation::kPlayNow, 0);
    Advance(0.5);
    // Set by hand so that the rewind has a time to undo; the clone has reached 0.5 s through the
    // update above.
    animation.GetState("walk")->SetTime(0.7f);
    animation.Rewind("walk");
    EXPECT_EQ(0.0f, animation.GetState("walk")->GetTime());
    EXPECT_FLOAT_EQ(0.5f, clone->GetTime()) << "clones are not rewound by name";
    // Without a name, rewinding covers every state, clones included.
    animation.Rewind();
    EXPECT_EQ(0.0f, clone->GetTime());
}

TEST_F(AnimationComponentTest, ASyncedLayerPlaysItsStatesAtOneNormalisedTime)
{
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimationWithClips(target, {&Clip("short", 1, kWrapLoop), &Clip("long", 2, kWrapLoop)});
    animation.SyncLayer(0);
    // The repeated call is deliberate: syncing a layer that is already synced must not change the
    // speeds checked below.
    animation.SyncLayer(0);
    // Equal weights, reached at once through a fade length of 0, make the common speed a plain
    // mean of the two.
    animation.Blend("short", 0.5f, 0.0f);
    animation.Blend("long", 0.5f, 0.0f);
    Run(0.5, 0.25);
    AnimationState& shortState = *animation.GetState("short");
    AnimationState& longState = *animation.GetState("long");
    // Normalised speed (1/1 + 1/2) / 2 = 0.75: the short clip at 0.75/s, the long one at 1.5/s.
    EXPECT_FLOAT_EQ(0.75f, shortState.GetSyncedSpeed());
    EXPECT_FLOAT_EQ(1.5f, longState.GetSyncedSpeed());
    // Compares positions as fractions of each length. At the speeds above, half a second covers
    // 0.375 s of the short clip and 0.75 s of the long one, which is 0.375 of either.
    EXPECT_FLOAT_EQ(shortState.GetTime() / 1.0f, longState.GetTime() / 2.0f);
}

TEST_F(AnimationComponentTest, PlaybackFailuresAreLogged)
{
    GameObject& target = NewObject("Target");
    // Never added to the component, so it can serve as a default clip that isn't in the list and
    // later as the clip of a foreign state.
    AnimationClip& stray = Clip("stray", 1, kWrapLoop);
    Animation& animation = AddAnimationWithClips(target, {&Clip("walk", 1, kWrapLoop)});
    LogCapture log;
    EXPECT_FALSE(animation.Play("missing", 0));
    EXPECT_EQ(nullptr, animation.PlayQueued("missing", 0, 0));
    // Having no default clip is a quiet failure: false, but no message. Of the four calls only the
    // other three log, which is why three messages are expected.
    EXPECT_FALSE(animation.PlayDefaultAnimation(0)) << "no default clip";
    animation.SetClip(PPtr<AnimationClip>(&stray));
    EXPECT_FALSE(animation.PlayDefaultAnimation(0));
    const std::string notFound =
        "The animation state missing could not be played because it couldn't be found!\nPlease attach an animation clip "
        "with the name 'missing' or call this function only for existing animations.";
    EXPECT_EQ(std::vector<std::string>({notFound, notFound, "Default clip could not be found in attached animations list."}),
              log.GetMessages());

    log.Clear();
    AnimationClip& animatorClip = Clip("humanoid", 1, kWrapLoop);
    animatorClip.SetAnimationType(AnimationClip::kHumanoid);
    // The clip is refused for its type. The message names both the clip and the game object, and
    // no state is made.
    animation.AddClip(animatorClip, "humanoid", INT_MIN, INT_MAX, false);
    EXPECT_EQ(std::vector<std::string>(
                  {"The AnimationClip 'humanoid' used by the Animation component 'Target' must be marked as Legacy."}),
              log.GetMessages());
    EXPECT_EQ(nullptr, animation.GetState("humanoid"));

    log.Clear();
    // Built on the stack with its own Init and never handed to the component, so BlendState has to
    // recognise that it doesn't own it.
    AnimationState foreign;
    foreign.Init("foreign", &stray, 0.0, kWrapLoop, false);
    animation.BlendState(foreign, 1.0f, 0.0f);
    EXPECT_EQ(1u, log.Count());
    EXPECT_NE(std::string::npos, log.GetMessages()[0].find("is not attached to the animation component"));
}

TEST_F(AnimationComponentTest, AddClipReplacesTheEntryAndTheStateOfItsNameAndRemoveClipRemovesThem)
{
    GameObject& target = NewObject("Target");
    AnimationClip& walk = Clip("walk", 2, kWrapLoop, 1);
    AnimationClip& other = Clip("other", 2, kWrapLoop, 2);
    Animation& animation = AddAnimationWithClips(target, {&walk});
    // The name given here is the key, not the clip's own name. It is already taken, so entry and
    // state are replaced and both counts stay at 1.
    animation.AddClip(other, "walk", INT_MIN, INT_MAX, false);
    EXPECT_EQ(1, animation.GetClipCount());
    EXPECT_EQ(1, animation.GetStateCount());
    AnimationState* replaced = animation.GetState("walk");
    ASSERT_NE(nullptr, replaced->GetClip());
    EXPECT_STREQ("walk", replaced->GetClip()->GetName()) << "a copy of the clip under the new name";
    EXPECT_NE(&other, replaced->GetClip());

    // Frames 30 to 60 at 60 per second: the clip's half second to one second.
    animation.AddClip(walk, "part", 30, 60, false);
    AnimationState* part = animation.GetState("part");
    ASSERT_NE(nullptr, part);
    EXPECT_FLOAT_EQ(0.5f, part->GetLength());

    animation.RemoveClip("walk");
    EXPECT_EQ(nullptr, animation.GetState("walk"));
    EXPECT_EQ(1, animation.GetClipCount());
    // Removes by clip instead of by name. The clip must be the one the state holds, and since its
    // state goes with it, part must not be used afterwards.
    animation.RemoveClip(*part->GetClip());
    EXPECT_EQ(0, animation.GetClipCount());
    EXPECT_EQ(0, animation.GetStateCount());
}

namespace {
// At namespace scope so that the host's lambdas can write here without capturing anything.
IAnimationStateNetworkProvider* s_PublishedProvider = nullptr;
void (*s_InstalledUpdate)() = nullptr;
}

TEST_F(AnimationComponentTest, TheManagerPublishesItsLoopUpdateAndTheNetworkStateProvider)
{
    GameObject& target = NewObject("Target");
    Animation& animation = AddAnimationWithClips(target, {&Clip("walk", 2, kWrapLoop), &Clip("jump", 1, kWrapOnce)});
    // The manager reads the host when it is created. The old one therefore goes first, then the
    // host is set, and only then is a new manager made.
    DestroyAnimationManager();
    AnimationHost host;
    host.installUpdate = [](void (*update)()) { s_InstalledUpdate = update; };
    host.publishNetworkProvider = [](IAnimationStateNetworkProvider* provider) { s_PublishedProvider = provider; };
    SetAnimationHost(host);
    CreateAnimationManager();
    ASSERT_NE(nullptr, s_PublishedProvider);
    ASSERT_NE(nullptr, s_InstalledUpdate);
    // The component was registered with the manager just destroyed. The new one starts without it,
    // and the installed update would pass it by.
    animation.AddToManager();

    IAnimationStateNetworkProvider& provider = *s_PublishedProvider;
    ASSERT_EQ(2, provider.GetStateCount(animation));
    AnimationStateNetworkRecord records[2];
    // Only the first record is filled. The second keeps its default values and must read back as
    // disabled.
    records[0].enabled = 1;
    records[0].weight = 0.5f;
    records[0].time = 0.25f;
    provider.SetStates(animation, records, 2);
    AnimationStateNetworkRecord read[2];
    provider.GetStates(animation, read, 2);
    EXPECT_EQ(1, read[0].enabled);
    EXPECT_EQ(0.5f, read[0].weight);
    EXPECT_EQ(0.25f, read[0].time);
    EXPECT_EQ(0, read[1].enabled);
    // The installed update advances the registered animation.
    m_Clock.now += 0.5;
    s_InstalledUpdate();
    provider.GetStates(animation, read, 1);
    EXPECT_FLOAT_EQ(0.75f, read[0].time);

    // Destroying the manager calls both hooks again with null, so the host keeps no pointer to
    // something that is gone.
    DestroyAnimationManager();
    EXPECT_EQ(nullptr, s_PublishedProvider);
    EXPECT_EQ(nullptr, s_InstalledUpdate);
    // Puts back an empty host before making the manager anew, so that later tests don't run with
    // these hooks.
    SetAnimationHost(AnimationHost());
    CreateAnimationManager();
}
