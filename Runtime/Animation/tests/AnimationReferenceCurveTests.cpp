// Object-reference curves of legacy clips: a sprite curve swaps a sprite renderer's sprite at its
// keys (and the renderer's bounds follow), the state that weighs most gives the reference, and a
// reference to an object of another class is not written.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {
// Builds a small hierarchy with a sprite renderer, puts an Animation on its root and appends
// hand-made states whose clips hold one object-reference curve. SetUp hands the animation classes
// to the world's start, since the helpers produce clips and animations by class ID. The tests then
// set a state's time or weight, call SampleAndBlend and read the renderer's sprite back by
// instance ID, so the clock plays no part. A curve reaches its renderer through a path relative to
// the animation's object: "Body" for the child, the empty path for the root itself.
void AddAnimationClassHooks()
{
    AddClassRegistrationHook(Motion::kClassID, RegisterClass_Motion, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AnimationClip::kClassID, RegisterClass_AnimationClip, nullptr, nullptr, nullptr);
    AddClassHook_Animation();
}

class AnimationReferenceCurveTest : public RendererTest {
protected:
    void SetUp() override
    {
        Start(AddAnimationClassHooks);
        m_Device = new BatchRecordingDevice();
        SetGfxDevice(m_Device);
    }

    /// A sprite: one triangle with its corner at (size, size).
    Sprite& NewSprite(float size)
    {
        // The corners are (0, 0), (size, 0) and (size, size), so the largest x of the bounds
        // equals the size. Sprites of size 1 and 4 can thus be told apart by their bounds alone.
        const SpriteVertex vertices[3] = {{Vector3f(0, 0, 0), Vector2f(0, 0)},
                                          {Vector3f(size, 0, 0), Vector2f(1, 0)},
                                          {Vector3f(size, size, 0), Vector2f(1, 1)}};
        const uint16_t indices[3] = {0, 1, 2};
        return RendererWorld::NewSprite(vertices, 3, indices, 3);
    }
    GameObject& NewNamed(const char* name, GameObject* parent = nullptr)
    {
        GameObject& gameObject = NewObject();
        gameObject.SetName(name);
        if (parent != nullptr)
            gameObject.QueryComponent<Transform>()->SetParent(parent->QueryComponent<Transform>(), 0);
        return gameObject;
    }
    /// A legacy clip with one object-reference curve of (time, instance ID) keys.
    AnimationClip& NewReferenceClip(const char* name, const char* path, int classID, const char* attribute,
                                    std::initializer_list<std::pair<float, int32_t>> keys)
    {
        AnimationClip* clip =
            static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The clip is no component and hangs on no game object, so its ID is noted in the
        // fixture's list.
        m_Objects.push_back(clip->GetInstanceID());
        clip->SetName(name);
        PPtrCurve curve;
        curve.path = path;
        curve.attribute = attribute;
        curve.classID = classID;
        // Keys are appended as given and not sorted here, so callers list them by rising time.
        for (const auto& key : keys)
            curve.keys.push_back(PPtrKeyframe{key.first, key.second});
        clip->GetPPtrCurves().push_back(curve);
        // The curve was pushed straight into the clip's own list, past any setter. The
        // notification has to follow the push, or the clip would not learn of the new curve.
        clip->NotifyModified(true);
        return *clip;
    }
    Animation& AddAnimation(GameObject& gameObject)
    {
        Animation* animation =
            static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Attached before it is woken, so that the animation already has its game object when it
        // awakes.
        gameObject.AddComponentInternal(animation);
        animation->AwakeAfterLoad(kDefaultAwakeFromLoad);
        return *animation;
    }
    AnimationState& AddState(Animation& animation, AnimationClip& clip, float weight, int layer = 0)
    {
        AnimationState* state = new AnimationState();
        // Clamping matters for keys at the very end of the clip. In a clip from 0 to 1 the time
        // 1.0 stays 1.0, while looping would fold it to 0 and sample the first key instead.
        state->Init(EngineString(clip.GetName()), &clip, 0.0, kWrapClampForever, false);
        state->SetEnabled(true);
        state->SetWeightImmediate(weight, false);
        state->SetLayer(layer);
        animation.AppendState(state);
        return *state;
    }
};
}

// A reference holds from its key to the next one: 0.25 still gives the key at 0, and 0.75 the key
// at 0.5. The key at 1.0 carries ID 0, which is written and leaves the renderer without a sprite.
// The last step goes back to 0.1, so sampling must not rely on times that rise.
TEST_F(AnimationReferenceCurveTest, ASpriteCurveSwapsTheSpriteAtEachKeyAndTheBoundsFollow)
{
    Sprite& small = NewSprite(1.0f);
    Sprite& big = NewSprite(4.0f);
    GameObject& root = NewNamed("Root");
    GameObject& body = NewNamed("Body", &root);
    SpriteRenderer& renderer = Add<SpriteRenderer>(body);
    renderer.SetSprite(PPtr<Sprite>(&small));
    // The bounds before any sampling: a 4 measured later must come from the swapped sprite.
    EXPECT_FLOAT_EQ(1.0f, renderer.GetWorldAABB().GetMax().x);

    Animation& animation = AddAnimation(root);
    AnimationClip& clip = NewReferenceClip("swap", "Body", SpriteRenderer::kClassID, "m_Sprite",
                                           {{0.0f, small.GetInstanceID()}, {0.5f, big.GetInstanceID()},
                                            {1.0f, 0}});
    AnimationState& state = AddState(animation, clip, 1.0f);
    const struct {
        float time;
        int32_t sprite;
    } steps[] = {{0.25f, small.GetInstanceID()}, {0.5f, big.GetInstanceID()}, {0.75f, big.GetInstanceID()},
                 {1.0f, 0}, {0.1f, small.GetInstanceID()}};
    for (const auto& step : steps)
    {
        state.SetTime(step.time);
        animation.SampleAndBlend();
        EXPECT_EQ(step.sprite, renderer.GetSprite().GetInstanceID()) << "at " << step.time;
        if (step.sprite == big.GetInstanceID())
        {
            EXPECT_FLOAT_EQ(4.0f, renderer.GetWorldAABB().GetMax().x) << "the bounds of the new sprite";
        }
    }
}

// References cannot be mixed, so weights of 0.6 and 0.4 give the first sprite whole. The curves
// have a single key at time 0, which suffices for a reference.
TEST_F(AnimationReferenceCurveTest, TheStateThatWeighsMostGivesTheReferenceAndOneKeyIsEnough)
{
    Sprite& first = NewSprite(1.0f);
    Sprite& second = NewSprite(2.0f);
    GameObject& root = NewNamed("Root");
    SpriteRenderer& renderer = Add<SpriteRenderer>(root);
    Animation& animation = AddAnimation(root);
    AnimationState& a = AddState(animation, NewReferenceClip("a", "", SpriteRenderer::kClassID, "m_Sprite",
                                                             {{0.0f, first.GetInstanceID()}}),
                                 0.6f);
    AnimationState& b = AddState(animation, NewReferenceClip("b", "", SpriteRenderer::kClassID, "m_Sprite",
                                                             {{0.0f, second.GetInstanceID()}}),
                                 0.4f);
    animation.SampleAndBlend();
    EXPECT_EQ(first.GetInstanceID(), renderer.GetSprite().GetInstanceID());
    // The weights now favour the state appended second (0.3 against 0.7). Without this half, a
    // blend that took the first state whatever its weight would pass as well.
    a.SetWeightImmediate(0.3f, false);
    b.SetWeightImmediate(0.7f, false);
    animation.SampleAndBlend();
    EXPECT_EQ(second.GetInstanceID(), renderer.GetSprite().GetInstanceID());
}

// A key whose ID does not lead to a sprite leaves the renderer's sprite in place, unlike a key
// with ID 0, which clears it.
TEST_F(AnimationReferenceCurveTest, AReferenceToAnObjectOfAnotherClassIsNotWritten)
{
    Sprite& sprite = NewSprite(1.0f);
    Sprite& gone = NewSprite(1.0f);
    // The ID is read before the sprite is destroyed, as the reference must not be used afterwards.
    const int32_t goneID = gone.GetInstanceID();
    DestroySingleObject(&gone);
    GameObject& root = NewNamed("Root");
    SpriteRenderer& renderer = Add<SpriteRenderer>(root);
    renderer.SetSprite(PPtr<Sprite>(&sprite));
    Animation& animation = AddAnimation(root);
    // The game object is no sprite; a destroyed sprite is none either.
    AnimationState& state = AddState(animation, NewReferenceClip("wrong", "", SpriteRenderer::kClassID, "m_Sprite",
                                                                 {{0.0f, root.GetInstanceID()},
                                                                  {0.5f, goneID}}),
                                     1.0f);
    // Time 0 samples the key with the game object, time 0.5 the one with the destroyed sprite. 0.5
    // is also the clip's end, reached because the states clamp.
    for (float time : {0.0f, 0.5f})
    {
        state.SetTime(time);
        animation.SampleAndBlend();
        EXPECT_EQ(sprite.GetInstanceID(), renderer.GetSprite().GetInstanceID()) << "at " << time;
    }
}
