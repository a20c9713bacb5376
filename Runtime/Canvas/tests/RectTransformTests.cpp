/*
 * Checks how a RectTransform turns anchors, size delta, position and pivot into a local position
 * and a cached rectangle, and when a change spreads to its children. A setter can leave the cached
 * rectangle stale until UpdateRect or UpdateRectAndNotify runs, so the tests set values, update,
 * and then read GetCachedRect. Reparenting and ResetToDefaults are checked without such a call.
 * The expected numbers build on a fresh rectangle, which measures 100 by 100 around a centred
 * pivot.
 */
#include <cmath>
#include <limits>

#include "Runtime/Canvas/tests/CanvasTestSupport.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Textures/Sprite.h"

namespace {

// One table row: the values given to the setters, and the local position and rectangle they must
// produce under a 100 by 100 parent. The rectangle is relative to the pivot, so its corner is
// minus pivot times size.
struct RectLayoutCase {
    const char* name;
    Vector2f anchorMin, anchorMax, sizeDelta, position, pivot;
    Vector2f expectedLocal;
    Rectf expectedRect;
};

class RectTransformLayoutTest : public CanvasTest, public ::testing::WithParamInterface<RectLayoutCase> {};

TEST_P(RectTransformLayoutTest, UnderDefaultParentRect)
{
    const RectLayoutCase& c = GetParam();
    RectTransform& parent = NewRect();
    ExpectRect(parent.GetCachedRect(), Rectf(-50, -50, 100, 100));

    RectTransform& rect = NewRect(&TransformOf(parent));
    rect.SetAnchorMin(c.anchorMin);
    rect.SetAnchorMax(c.anchorMax);
    rect.SetSizeDelta(c.sizeDelta);
    rect.SetPosition(c.position);
    rect.SetPivot(c.pivot);
    rect.UpdateRectAndNotify();

    const Vector3f& local = TransformOf(rect).GetLocalPosition();
    EXPECT_FLOAT_EQ(local.x, c.expectedLocal.x);
    EXPECT_FLOAT_EQ(local.y, c.expectedLocal.y);
    ExpectRect(rect.GetCachedRect(), c.expectedRect);
}

// CornerAnchored, worked through: both anchors sit on the parent's corner (-50, -50) and the
// position adds (5, 5), giving (-45, -45). The anchors span 0, so the size is the delta alone, 20
// by 10, and a zero pivot puts the corner at (0, 0). Stretched spans 100 and adds a delta of 0.
// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectTransformLayoutTest,
    ::testing::Values(
        RectLayoutCase{"Defaults", {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0}, {0.5f, 0.5f}, {0, 0},
                       Rectf(-50, -50, 100, 100)},
        RectLayoutCase{"Stretched", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, Rectf(-50, -50, 100, 100)},
        RectLayoutCase{"CornerAnchored", {0, 0}, {0, 0}, {20, 10}, {5, 5}, {0, 0}, {-45, -45}, Rectf(0, 0, 20, 10)}),
    [](const ::testing::TestParamInfo<RectLayoutCase>& info) { return std::string(info.param.name); });

TEST_F(CanvasTest, RootDefaultsCacheCentredRect)
{
    RectTransform& rect = NewRect();
    ExpectRect(rect.GetRect(), Rectf(-50, -50, 100, 100));
    EXPECT_FLOAT_EQ(TransformOf(rect).GetLocalPosition().x, 0.0f);
}

TEST_F(CanvasTest, PureMoveNotifiesHierarchyButLeavesChildren)
{
    RectTransform& parent = NewRect();
    RectTransform& child = NewRect(&TransformOf(parent));
    RectMessageCounter& parentCounter = Add<RectMessageCounter>(*parent.GetGameObject());
    RectMessageCounter& childCounter = Add<RectMessageCounter>(*child.GetGameObject());
    // The child's rectangle is moved aside so that a child update would show.
    child.SetSizeDelta(Vector2f(3, 4));
    // Caches the 3 by 4 rectangle with the plain update, since childCounter is already attached
    // and must reach exactly 1 through the parent's move.
    const int childResult = child.UpdateRect(TransformOf(child));
    ASSERT_NE(childResult & kRectChangedRect, 0);
    const Rectf childBefore = child.GetCachedRect();
    // Puts the stored delta at odds with the cached rectangle: an update that reached the child
    // would turn 3 by 4 into 100 by 100.
    child.SetSizeDelta(Vector2f(100, 100));

    parent.SetPosition(Vector2f(7, 3));
    parent.UpdateRectAndNotify();
    EXPECT_FLOAT_EQ(TransformOf(parent).GetLocalPosition().x, 7.0f);
    ExpectRect(parent.GetCachedRect(), Rectf(-50, -50, 100, 100));
    ExpectRect(child.GetCachedRect(), childBefore);  // a move of the same size does not descend
    EXPECT_EQ(parentCounter.dimensionChanges, 1);
    EXPECT_EQ(childCounter.dimensionChanges, 1);

    parent.UpdateRectAndNotify();
    EXPECT_EQ(parentCounter.dimensionChanges, 1) << "nothing changed, nothing sent";
}

TEST_F(CanvasTest, ResizeUpdatesChildRects)
{
    RectTransform& parent = NewRect();
    RectTransform& child = NewRect(&TransformOf(parent));
    child.SetAnchorMin(Vector2f(0, 0));
    child.SetAnchorMax(Vector2f(1, 1));
    child.SetSizeDelta(Vector2f(0, 0));
    child.UpdateRectAndNotify();
    parent.SetSizeDelta(Vector2f(200, 40));
    parent.UpdateRectAndNotify();
    // Anchors from 0 to 1 with no delta take the parent's 200 by 40, and the centred pivot puts
    // the corner at (-100, -20). The second update is called on the parent alone, so this value
    // must have come down from it.
    ExpectRect(child.GetCachedRect(), Rectf(-100, -20, 200, 40));
}

TEST_F(CanvasTest, NaNDepthIsRewritten)
{
    RectTransform& rect = NewRect();
    Transform& transform = TransformOf(rect);
    // NaN is unequal even to itself, so a depth left as NaN could count as changed on each update.
    // The later call that returns 0 shows that the rewritten value settles.
    transform.SetLocalPosition(Vector3f(0, 0, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_NE(rect.UpdateRect(transform) & kRectMovedTransform, 0);
    EXPECT_FALSE(std::isnan(transform.GetLocalPosition().z));
    EXPECT_EQ(rect.UpdateRect(transform), 0);
}

TEST_F(CanvasTest, ReparentKeepsSizeAndWorldPosition)
{
    RectTransform& first = NewRect();
    RectTransform& second = NewRect();
    second.SetSizeDelta(Vector2f(300, 60));
    second.SetPosition(Vector2f(40, -10));
    second.UpdateRectAndNotify();

    RectTransform& rect = NewRect(&TransformOf(first));
    rect.SetAnchorMin(Vector2f(0, 0));
    rect.SetAnchorMax(Vector2f(1, 0));
    rect.SetSizeDelta(Vector2f(-20, 30));
    rect.SetPosition(Vector2f(3, 4));
    rect.UpdateRectAndNotify();
    const Rectf sizeBefore = rect.GetCachedRect();
    const Vector3f worldBefore = TransformOf(rect).GetPosition();

    ASSERT_TRUE(TransformOf(rect).SetParent(&TransformOf(second)));
    // Under first the width is 100 - 20 = 80. Keeping the delta of -20 under the 300 wide parent
    // would give 280, so SetParent has to rework the layout values to hold the size.
    EXPECT_FLOAT_EQ(rect.GetCachedRect().width, sizeBefore.width);
    EXPECT_FLOAT_EQ(rect.GetCachedRect().height, sizeBefore.height);
    const Vector3f worldAfter = TransformOf(rect).GetPosition();
    EXPECT_NEAR(worldAfter.x, worldBefore.x, 1e-4f);
    EXPECT_NEAR(worldAfter.y, worldBefore.y, 1e-4f);
}

}  // namespace

namespace {

class SpriteRectTest : public CanvasTest {
protected:
    // The hook lets the fixture create a SpriteRenderer through Add, as the test below does.
    void RegisterTestClasses() override
    {
        AddClassRegistrationHook(SpriteRenderer::kClassID, RegisterClass_SpriteRenderer, nullptr, nullptr, nullptr);
    }
};

TEST_F(SpriteRectTest, ResetToDefaultsTakesTheSpriteSizeAndPivot)
{
    GameObject& gameObject = NewObject();
    SpriteRenderer& renderer = Add<SpriteRenderer>(gameObject);
    Sprite& sprite =
        *Track(static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    // At 100 pixels per unit, 100 by 50 pixels become the size delta (1, 0.5) expected below.
    sprite.SetRect(Rectf(0, 0, 100, 50));
    sprite.SetPixelsPerUnit(100.0f);
    RectTransform& rect = Add<RectTransform>(gameObject);

    struct Case {
        // The pivot is 0.5 plus offset over size: (50, -25) gives 0.5 + 50/100 = 1 and 0.5 - 25/50
        // = 0. Offsets change after SetSprite, so ResetToDefaults has to read the sprite afresh.
        Vector2f offset, pivot;
    } cases[] = {{{0, 0}, {0.5f, 0.5f}}, {{50, -25}, {1.0f, 0.0f}}};
    renderer.SetSprite(&sprite);
    for (const Case& c : cases)
    {
        sprite.SetOffset(c.offset);
        rect.ResetToDefaults();
        EXPECT_EQ(Vector2f(1.0f, 0.5f), rect.GetSizeDelta());
        EXPECT_EQ(c.pivot, rect.GetPivot());
        ExpectRect(rect.GetCachedRect(), Rectf(-c.pivot.x, -0.5f * c.pivot.y, 1.0f, 0.5f));
    }

    // A sprite renderer with no sprite still counts: the size falls back to 1 by 1, whereas an
    // object lacking the renderer keeps its 100 by 100.
    renderer.SetSprite(PPtr<Sprite>());
    rect.ResetToDefaults();
    EXPECT_EQ(Vector2f(1.0f, 1.0f), rect.GetSizeDelta());

    // Without a sprite renderer nothing changes.
    RectTransform& plain = NewRect();
    plain.ResetToDefaults();
    EXPECT_EQ(Vector2f(100.0f, 100.0f), plain.GetSizeDelta());
}

}  // namespace
