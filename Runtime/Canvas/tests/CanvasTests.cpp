// The canvas component: screen layout of a top-level overlay canvas, the consistency clamps, the
// canvas hierarchy and the top-level list across enabling, disabling (nested canvases kept and
// undrawn), moving and destruction (nested canvases handed to the next canvas above), the gathering order of masks and nested
// canvases, effective alpha, the frame hooks' shader global, and the camera-mode queue.
#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasFrameHooks.h"
#include "Runtime/Canvas/RootCanvasList.h"
#include "Runtime/Canvas/UIRenderer.h"
#include "Runtime/Canvas/tests/CanvasTestSupport.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Renderers/RenderersClassRegistration.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TransferFlags.h"
#include "Runtime/Transfer/TypeTree.h"

#include <pthread.h>
#include <string>

namespace {

// Adds the camera and renderer classes to the common fixture, because canvases refer to a camera
// and camera-mode canvases queue renderers in the renderer scene.
class CanvasComponentTest : public CanvasTest {
protected:
    void RegisterTestClasses() override
    {
        RegisterCameraClasses();
        RegisterRenderersClasses();
    }
    void SetUp() override
    {
        CanvasTest::SetUp();
        InitQuelmarGlobals();
        // Set before any canvas exists: an overlay canvas is fitted to the screen as it awakes,
        // and the expected sizes in the tests are derived from these two numbers.
        GetScreenManager().SetScreenSize(1136.0f, 640.0f);
    }

    /// A canvas (with its rectangle) at world z, under the parent when given; enabled unless asked.
    Canvas& NewCanvas(const char* name, Transform* parent = nullptr, float z = 0.0f, int mode = kCanvasRenderOverlay,
                      bool enable = true)
    {
        RectTransform& rect = NewRect(parent);
        GameObject& gameObject = *rect.GetGameObject();
        gameObject.SetName(name);
        // z is a world position even for a nested canvas, so the default of 0 places it at world z
        // 0 whatever its parent's z is.
        TransformOf(rect).SetPosition(Vector3f(0, 0, z));
        // Built by hand instead of through Add, which attaches right after Reset: the render mode
        // and the enabled state have to be set before the canvas joins its object and awakes.
        // AwakeAfterLoad then puts it in its parent's children or in the top-level list.
        Canvas& canvas = *static_cast<Canvas*>(Object::Produce(Canvas::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        canvas.Reset();
        canvas.SetRenderMode(mode);
        if (!enable)
            canvas.SetEnabled(false);
        gameObject.AddComponentInternal(&canvas);
        canvas.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return canvas;
    }
    /// A renderer of one quad (given a material when one is passed) on a new object.
    UIRenderer& NewElement(const char* name, Transform& parent, bool mask = false, Material* material = nullptr)
    {
        // The material can be left out when a test only gathers and looks at the order of entries;
        // the tests that expect PrepareForDrawing to succeed pass one.
        GameObject& gameObject = NewObject(&parent);
        gameObject.SetName(name);
        UIRenderer& renderer = Add<UIRenderer>(gameObject);
        const UIVertex quad[4] = {{Vector3f(0, 0, 0), ColorRGBA32(255, 255, 255, 255), Vector2f(0, 0)},
                                  {Vector3f(1, 0, 0), ColorRGBA32(255, 255, 255, 255), Vector2f(1, 0)},
                                  {Vector3f(1, 1, 0), ColorRGBA32(255, 255, 255, 255), Vector2f(1, 1)},
                                  {Vector3f(0, 1, 0), ColorRGBA32(255, 255, 255, 255), Vector2f(0, 1)}};
        renderer.SetVertices(quad, 4);
        renderer.SetIsMask(mask);
        if (material != nullptr)
            renderer.SetMaterialAndTexture(material, nullptr);
        return renderer;
    }
    // Each call makes a shader and a material of its own, so elements given separate results do
    // not share a batch. The shader is the smallest text with one empty pass, as nothing is
    // rasterised here.
    Material* NewMaterial(const char* name)
    {
        Shader* shader =
            Track(static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemShader, kCreateObjectDefault)));
        shader->SetScriptText(EngineString((std::string("Shader \"") + name + "\" { SubShader { Pass { } } }").c_str()));
        Material* material = Track(Material::CreateMaterial(shader, 0));
        material->SetName(name);
        return material;
    }
    /// The render list's entries as "<object name>" or "<object name>'" for unmask entries, and
    /// "[<canvas name>]" for nested-canvas placeholders, in order.
    static std::vector<std::string> Entries(Canvas& canvas, const std::vector<UIRenderer*>& renderers,
                                            const std::vector<Canvas*>& nested = {})
    {
        // Entries hold no names, so each is traced backwards: a renderer's main link gives the
        // list and index of its own entry, and its unmask link those of the closing one. An entry
        // that nothing claims stays "?", which makes the comparison fail visibly.
        std::vector<std::string> names;
        const CanvasRenderData& list = canvas.GetRenderList();
        for (size_t i = 0; i < list.entries.size(); ++i)
        {
            std::string name = "?";
            if (list.entries[i].nestedCanvas)
            {
                // A nested canvas is recognised by its sort key, which equals the number of
                // placeholders before its own. In P1, P2, [N1], [N2] the entry at index 2 has none
                // before it and matches key 0, and the one at index 3 has one before it and
                // matches key 1.
                for (Canvas* child : nested)
                    if (child->GetSortKey() == float(std::count_if(list.entries.begin(), list.entries.begin() + i,
                                                                    [](const UIRenderEntry& e) { return e.nestedCanvas; })))
                        name = std::string("[") + child->GetGameObject()->GetName() + "]";
            }
            for (UIRenderer* renderer : renderers)
            {
                if (renderer->GetMainLink().renderData == &list && size_t(renderer->GetMainLink().index) == i)
                    name = renderer->GetGameObject()->GetName();
                if (renderer->GetUnmaskLink().renderData == &list && size_t(renderer->GetUnmaskLink().index) == i)
                    name = std::string(renderer->GetGameObject()->GetName()) + "'";
            }
            names.push_back(name);
        }
        return names;
    }
    static std::vector<Canvas*> RootCanvases() { return GetRootCanvasList()->GetCanvases(); }
    // Reads the value back from the global property sheet; -1 means that no hook has set the
    // property yet.
    static float GUIZTestMode()
    {
        const auto& floats = GetGlobalProperties()->GetFloats();
        const auto found = floats.find(FastPropertyName(kGUIZTestModeProperty));
        return found != floats.end() ? found->second : -1.0f;
    }
};

// No layout call is needed before the first checks, since awaking already fitted the canvas. With
// both anchors at the corner, the position is half the screen, 1136 / 2 = 568 and 640 / 2 = 320,
// while z keeps the 3 it was given. The centred pivot makes the cached rectangle start at minus
// those halves.
TEST_F(CanvasComponentTest, ATopLevelOverlayCanvasFillsTheScreenAtItsScale)
{
    Canvas& canvas = NewCanvas("Overlay", nullptr, 3.0f);
    RectTransform& rect = *canvas.GetGameObject()->QueryComponent<RectTransform>();
    Transform& transform = TransformOf(canvas);
    EXPECT_EQ(rect.GetAnchorMin(), Vector2f(0, 0));
    EXPECT_EQ(rect.GetAnchorMax(), Vector2f(0, 0));
    EXPECT_EQ(rect.GetPivot(), Vector2f(0.5f, 0.5f));
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(1136, 640));
    EXPECT_EQ(rect.GetPosition(), Vector2f(568, 320));
    EXPECT_EQ(transform.GetLocalScale(), Vector3f(1, 1, 1));
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(568, 320, 3));
    ExpectRect(rect.GetCachedRect(), Rectf(-568, -320, 1136, 640));

    // The size delta is the screen divided by the scale: 1136 / 2 = 568 and 640 / 2 = 320, which
    // the local scale of 2 brings back to the full screen. The position is in screen pixels and
    // does not change with the scale.
    canvas.SetScaleFactor(2.0f);
    canvas.UpdateScreenLayout();
    EXPECT_EQ(rect.GetSizeDelta(), Vector2f(568, 320));
    EXPECT_EQ(rect.GetPosition(), Vector2f(568, 320));
    EXPECT_EQ(transform.GetLocalScale(), Vector3f(2, 2, 2));

    Canvas& cameraCanvas = NewCanvas("World", nullptr, 0.0f, kCanvasRenderCamera);
    RectTransform& worldRect = *cameraCanvas.GetGameObject()->QueryComponent<RectTransform>();
    EXPECT_EQ(worldRect.GetSizeDelta(), Vector2f(100, 100)) << "a camera-mode canvas keeps its rectangle";
}

// Each field the frame's screen fit changes brings the rectangle up to date and tells the
// hierarchy, so that a script on the canvas hears of the new size and then of the new position.
TEST_F(CanvasComponentTest, TheScreenFitNotifiesTheHierarchyOfEachFieldItChanges)
{
    Canvas& canvas = NewCanvas("Overlay");
    RectTransform& rect = *canvas.GetGameObject()->QueryComponent<RectTransform>();
    // Added after the canvas has awakened, so the messages of the first fit are not among those
    // counted.
    RectMessageCounter& counter = Add<RectMessageCounter>(*canvas.GetGameObject());
    const struct {
        float width, height;
        int messages;
        const char* what;
    } cases[] = {
        {1136.0f, 640.0f, 0, "the same screen: nothing changes, nothing is sent"},
        {1000.0f, 640.0f, 2, "a narrower screen: the size delta, then the position"},
        {1000.0f, 640.0f, 0, "the same again"},
    };
    // The cases build on each other: each starts from the layout the previous one left. Going from
    // 1136 to 1000 wide changes the size delta to 1000 x 640 and then the position from 568 to
    // 500, hence two messages; repeating the size sends none.
    for (const auto& c : cases)
    {
        GetScreenManager().SetScreenSize(c.width, c.height);
        // Zeroed just before the layout, so the count covers this one call.
        counter.dimensionChanges = 0;
        LayoutRootCanvases();  // the player loop's layout hook
        EXPECT_EQ(c.messages, counter.dimensionChanges) << c.what;
        EXPECT_EQ(rect.GetSizeDelta(), Vector2f(c.width, c.height)) << c.what;
        ExpectRect(rect.GetCachedRect(), Rectf(-c.width / 2, -c.height / 2, c.width, c.height));
    }
}

TEST_F(CanvasComponentTest, CheckConsistencyClampsAlphaAndScale)
{
    Canvas& canvas = NewCanvas("Canvas");
    const struct {
        float alpha, expected;
    } cases[] = {{-0.5f, 0.0f}, {3.0f, 1.0f}, {0.25f, 0.25f}};
    for (const auto& c : cases)
    {
        canvas.SetAlpha(c.alpha);
        canvas.CheckConsistency();
        EXPECT_FLOAT_EQ(canvas.GetAlpha(), c.expected) << c.alpha;
    }
    // The screen fit divides by the scale factor, so zero is raised to the smallest permitted
    // value.
    canvas.SetScaleFactor(0.0f);
    canvas.CheckConsistency();
    EXPECT_FLOAT_EQ(canvas.GetScaleFactor(), kMinCanvasScaleFactor);
}

TEST_F(CanvasComponentTest, TopLevelCanvasesAreListedByDescendingZAndResortedOnlyWhenMovedEnough)
{
    Canvas& five = NewCanvas("Five", nullptr, 5.0f);
    Canvas& one = NewCanvas("One", nullptr, 1.0f);
    Canvas& three = NewCanvas("Three", nullptr, 3.0f);
    // Created in the order 5, 1, 3 but listed 5, 3, 1: the place comes from z, not from the order
    // of creation.
    EXPECT_EQ(RootCanvases(), (std::vector<Canvas*>{&five, &three, &one}));

    // The layout moved the overlay canvases' x and y only; z stays the sort key.
    TransformOf(one).SetPosition(Vector3f(568, 320, 1.00005f));
    // UpdateParentCanvas is where a move is noticed. The step of 0.00005 is below the threshold,
    // so the key remains 1 and does not take the new z; float tolerance alone would not hide that
    // difference.
    one.UpdateParentCanvas();
    EXPECT_FLOAT_EQ(one.GetSortKey(), 1.0f);
    TransformOf(one).SetPosition(Vector3f(568, 320, 4.0f));
    // Moving from 1 to 4 passes the threshold: the key takes the new z and the canvas moves from
    // the end of the list to between 5 and 3.
    one.UpdateParentCanvas();
    EXPECT_FLOAT_EQ(one.GetSortKey(), 4.0f);
    EXPECT_EQ(RootCanvases(), (std::vector<Canvas*>{&five, &one, &three}));
}

TEST_F(CanvasComponentTest, NestedCanvasesJoinTheirParentAndDisablingMarksIt)
{
    Canvas& parent = NewCanvas("Parent");
    Canvas& child = NewCanvas("Child", &TransformOf(parent));
    EXPECT_EQ(RootCanvases(), std::vector<Canvas*>{&parent});
    EXPECT_EQ(parent.GetChildren(), std::vector<Canvas*>{&child});
    EXPECT_EQ(child.GetParentCanvas(), &parent);

    // Cleared by hand so that the flag can only be true afterwards because the child was disabled.
    // The parent has to gather again, as its list may hold a placeholder for the child.
    parent.GetRenderList().rebuild = false;
    child.SetEnabled(false);
    EXPECT_TRUE(parent.GetRenderList().rebuild);
    EXPECT_TRUE(parent.GetChildren().empty());
    // A disabled nested canvas belongs to nobody: it leaves its parent and does not move to the
    // top-level list either.
    EXPECT_EQ(child.GetParentCanvas(), nullptr);
    EXPECT_EQ(RootCanvases(), std::vector<Canvas*>{&parent});
}

TEST_F(CanvasComponentTest, ADisabledCanvasKeepsItsNestedCanvasesUndrawnUntilItIsEnabledAgain)
{
    Canvas& top = NewCanvas("Top");
    Canvas& middle = NewCanvas("Middle", &TransformOf(top));
    Canvas& inner = NewCanvas("Inner", &TransformOf(middle));
    // The top canvas has an element of its own, so it still has something to prepare while the
    // middle canvas is disabled.
    NewElement("T", TransformOf(top), false, NewMaterial("TopElement"));
    UIRenderer& own = NewElement("M", TransformOf(middle), false, NewMaterial("MiddleElement"));
    UIRenderer& element = NewElement("E", TransformOf(inner), false, NewMaterial("Element"));
    ASSERT_EQ(inner.GetParentCanvas(), &middle);
    // Counts the batches that stand for a nested canvas rather than for geometry; this is how the
    // test sees whether the top canvas still makes room for the middle one.
    auto nestedBatches = [](const Canvas& canvas) {
        return std::count(canvas.GetBatches().nestedFlags.begin(), canvas.GetBatches().nestedFlags.end(), 1);
    };
    auto isTopLevel = [](const Canvas& canvas) {
        const std::vector<Canvas*> roots = RootCanvases();
        return std::find(roots.begin(), roots.end(), &canvas) != roots.end();
    };
    ASSERT_TRUE(top.PrepareForDrawing());
    EXPECT_EQ(nestedBatches(top), 1) << "the middle canvas's place";

    // Disabled, the middle canvas leaves the top canvas but keeps its own nested canvas, which
    // does not become a top-level canvas: it is drawn by no one.
    middle.SetEnabled(false);
    // The link between the middle and inner canvases must survive, because a canvas without a
    // parent would be listed as top-level and drawn on its own.
    EXPECT_EQ(inner.GetParentCanvas(), &middle);
    EXPECT_EQ(middle.GetChildren(), std::vector<Canvas*>{&inner});
    EXPECT_TRUE(top.GetChildren().empty());
    EXPECT_FALSE(isTopLevel(inner));
    ASSERT_TRUE(top.PrepareForDrawing());
    EXPECT_EQ(nestedBatches(top), 0);
    EXPECT_EQ(own.GetMainLink().renderData, nullptr) << "the disabled canvas's renderers are gathered by no canvas";
    EXPECT_EQ(element.GetMainLink().renderData, nullptr) << "nor are its nested canvas's";

    // A canvas enabled below the disabled one joins it too, and stays undrawn.
    Canvas& late = NewCanvas("Late", &TransformOf(middle));
    // The search for a parent stops at the nearest canvas above even if that one is disabled;
    // passing over it would attach the new canvas to the top one and show it.
    EXPECT_EQ(late.GetParentCanvas(), &middle);
    EXPECT_FALSE(isTopLevel(late));

    // Enabled again, it is drawn with its nested canvases in their places.
    middle.SetEnabled(true);
    EXPECT_EQ(top.GetChildren(), std::vector<Canvas*>{&middle});
    EXPECT_EQ(inner.GetParentCanvas(), &middle);
    ASSERT_TRUE(top.PrepareForDrawing());
    EXPECT_EQ(nestedBatches(top), 1);
    // Preparing a canvas fills its own list and leaves a placeholder for each nested canvas that
    // has a renderer, so each level is prepared by its own call before its links are checked.
    ASSERT_TRUE(middle.PrepareForDrawing());
    EXPECT_EQ(nestedBatches(middle), 1) << "the inner canvas's place (the late one has no renderer)";
    ASSERT_TRUE(inner.PrepareForDrawing());
    EXPECT_EQ(element.GetMainLink().renderData, &inner.GetRenderList());
}

TEST_F(CanvasComponentTest, ADestroyedCanvasHandsItsNestedCanvasesToTheNextCanvasAbove)
{
    Canvas& top = NewCanvas("Top");
    Canvas& middle = NewCanvas("Middle", &TransformOf(top));
    Canvas& inner = NewCanvas("Inner", &TransformOf(middle));
    Canvas& lone = NewCanvas("Lone");
    Canvas& loneChild = NewCanvas("LoneChild", &TransformOf(lone));
    Canvas& disabled = NewCanvas("Disabled");
    Canvas& disabledChild = NewCanvas("DisabledChild", &TransformOf(disabled));
    // Disabled after its child has joined, so the child is still attached to it when it is
    // destroyed further down.
    disabled.SetEnabled(false);
    ASSERT_EQ(disabledChild.GetParentCanvas(), &disabled);

    // Destroyed as a game destroys a component, the canvas's nested canvas takes the next canvas
    // above.
    DestroyObjectImmediateChecked(&middle, false);
    // The inner canvas skips the destroyed level and is attached directly to the top one.
    EXPECT_EQ(inner.GetParentCanvas(), &top);
    EXPECT_EQ(top.GetChildren(), std::vector<Canvas*>{&inner});

    // Without a canvas above, the nested canvas becomes a top-level one; so does the one of a
    // disabled canvas.
    DestroyObjectImmediateChecked(&lone, false);
    EXPECT_EQ(loneChild.GetParentCanvas(), nullptr);
    EXPECT_NE(std::find(RootCanvases().begin(), RootCanvases().end(), &loneChild), RootCanvases().end());
    DestroyObjectImmediateChecked(&disabled, false);
    EXPECT_EQ(disabledChild.GetParentCanvas(), nullptr);
    EXPECT_NE(std::find(RootCanvases().begin(), RootCanvases().end(), &disabledChild), RootCanvases().end());

    // Destroyed without the engine's steps (as at shut-down), it leaves nothing pointing at it.
    Canvas& again = NewCanvas("Again", &TransformOf(top));
    Canvas& againChild = NewCanvas("AgainChild", &TransformOf(again));
    GameObject* againObject = again.GetGameObject();
    // NewCanvas attaches the canvas after the Transform and the RectTransform, so it is the last
    // of three components, at index 2. Detaching it first keeps the game object from listing a
    // destroyed component when TearDown walks it.
    againObject->RemoveComponentAtIndex(againObject->GetComponentCount() - 1);
    DestroySingleObject(&again);
    // Unlike the checked destruction above, this path does not pass the child on to the top
    // canvas, although there is one above; it merely clears the link.
    EXPECT_EQ(againChild.GetParentCanvas(), nullptr);
    EXPECT_NE(std::find(RootCanvases().begin(), RootCanvases().end(), &againChild), RootCanvases().end());
    EXPECT_EQ(top.GetChildren(), std::vector<Canvas*>{&inner});

    // The handed-on canvas gathers and draws under its new parent.
    UIRenderer& element = NewElement("E", TransformOf(inner), false, NewMaterial("Element"));
    NewElement("T", TransformOf(top), false, NewMaterial("TopElement"));
    EXPECT_TRUE(top.PrepareForDrawing());
    // Gathering the top canvas does not fill the nested canvas's list, so the inner one is
    // gathered separately before its element's link is checked.
    inner.GatherRenderData();
    EXPECT_EQ(element.GetMainLink().renderData, &inner.GetRenderList());
    EXPECT_EQ(std::count(top.GetBatches().nestedFlags.begin(), top.GetBatches().nestedFlags.end(), 1), 1);
    // It is the first nested canvas met in the top canvas's walk, so its sort key is 0.
    EXPECT_FLOAT_EQ(inner.GetSortKey(), 0.0f);
}

TEST_F(CanvasComponentTest, GatheringPlacesMasksAroundTheirDescendantsAndNestedCanvasesAtTheirFirstRenderer)
{
    {
        SCOPED_TRACE("a mask with two children and a sibling");
        Canvas& canvas = NewCanvas("Canvas");
        Transform& root = TransformOf(canvas);
        UIRenderer& m = NewElement("M", root, true);
        UIRenderer& a = NewElement("A", TransformOf(m));
        UIRenderer& b = NewElement("B", TransformOf(m));
        UIRenderer& c = NewElement("C", root);
        // The mask's second entry is placed once the walk leaves its subtree, so M' follows B and
        // comes before C. This puts the mask variant at index 0 and the unmask variant at index 3.
        canvas.GatherRenderData();
        EXPECT_EQ(Entries(canvas, {&m, &a, &b, &c}), (std::vector<std::string>{"M", "A", "B", "M'", "C"}));
        EXPECT_EQ(canvas.GetRenderList().entries[0].variant, kUIVariantMask);
        EXPECT_EQ(canvas.GetRenderList().entries[3].variant, kUIVariantUnmask);
    }
    {
        SCOPED_TRACE("nested masks closing at the end");
        Canvas& canvas = NewCanvas("Canvas");
        Transform& root = TransformOf(canvas);
        UIRenderer& m1 = NewElement("M1", root, true);
        UIRenderer& m2 = NewElement("M2", TransformOf(m1), true);
        UIRenderer& x = NewElement("X", TransformOf(m2));
        // No sibling follows here to close the masks, so the end of the walk closes them,
        // innermost first: M2' and then M1'.
        canvas.GatherRenderData();
        EXPECT_EQ(Entries(canvas, {&m1, &m2, &x}), (std::vector<std::string>{"M1", "M2", "X", "M2'", "M1'"}));
    }
    {
        SCOPED_TRACE("nested canvases after the parent's own renderers");
        Canvas& canvas = NewCanvas("Canvas");
        Transform& root = TransformOf(canvas);
        UIRenderer& p1 = NewElement("P1", root);
        UIRenderer& p2 = NewElement("P2", root);
        // This canvas has no renderer, so the walk never meets it: it gets no placeholder and
        // keeps the special sort key, yet it stays among the children. It also takes no number,
        // which is why N1 has key 0 and N2 key 1.
        Canvas& unreached = NewCanvas("Unreached", &root);
        Canvas& n1 = NewCanvas("N1", &root);
        UIRenderer& n1a = NewElement("N1a", TransformOf(n1));
        UIRenderer& n1b = NewElement("N1b", TransformOf(n1));
        Canvas& n2 = NewCanvas("N2", &root);
        NewElement("N2a", TransformOf(n2));
        canvas.GatherRenderData();
        EXPECT_EQ(Entries(canvas, {&p1, &p2}, {&n1, &n2}), (std::vector<std::string>{"P1", "P2", "[N1]", "[N2]"}));
        EXPECT_FLOAT_EQ(n1.GetSortKey(), 0.0f);
        EXPECT_FLOAT_EQ(n2.GetSortKey(), 1.0f);
        EXPECT_FLOAT_EQ(unreached.GetSortKey(), kCanvasUnmetSortKey);
        EXPECT_EQ(canvas.GetChildren(), (std::vector<Canvas*>{&unreached, &n1, &n2}));
        EXPECT_FALSE(n1a.GetMainLink().renderData == &canvas.GetRenderList()) << "only in the nested canvas's list";
        // The parent's gather left just a placeholder for N1; its two elements enter a list when
        // N1 itself is gathered.
        n1.GatherRenderData();
        EXPECT_EQ(Entries(n1, {&n1a, &n1b}), (std::vector<std::string>{"N1a", "N1b"}));
    }
}

TEST_F(CanvasComponentTest, EffectiveAlphaMultipliesDownAndAParentChangeRebuildsTheChild)
{
    Canvas& parent = NewCanvas("Parent");
    Canvas& child = NewCanvas("Child", &TransformOf(parent));
    NewElement("E", TransformOf(child), false, NewMaterial("Element"));
    parent.SetAlpha(0.5f);
    child.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(child.GetEffectiveAlpha(), 0.25f);
    // The batches record the effective alpha they were built with, here 0.5 * 0.5 = 0.25.
    ASSERT_TRUE(child.PrepareForDrawing());
    EXPECT_FLOAT_EQ(child.GetBatches().alpha, 0.25f);
    const Mesh* mesh = child.GetBatches().mesh;
    ASSERT_NE(mesh, nullptr);

    // Nothing is changed on the child itself, so it has to notice the parent's new alpha when it
    // is prepared: 1 * 0.5 = 0.5.
    parent.SetAlpha(1.0f);
    ASSERT_TRUE(child.PrepareForDrawing());
    EXPECT_FLOAT_EQ(child.GetBatches().alpha, 0.5f) << "the batches were rebuilt with the new alpha";

    // The product is now 0 * 0.5 = 0, and preparing reports that there is nothing to draw.
    parent.SetAlpha(0.0f);
    EXPECT_FALSE(child.PrepareForDrawing()) << "a hidden parent hides its nested canvases";
}

/// Runs `work` on a thread whose stack holds 256 KiB, a small multiple of what a walk on the
/// machine stack needs per nesting level times the depth the test builds.
template <class Work>
void RunOnSmallStack(Work work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Shared among 4000 nesting levels, 256 KiB leaves about 65 bytes for each, too little for a
    // function call per level.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer pthread_create needs; the
    // callable travels through the void pointer and is cast back to its type.
    auto entry = [](void* argument) -> void* {
        (*static_cast<Work*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(0, pthread_create(&thread, &attributes, entry, &work));
    // The thread uses `work` by address, and it lives in this function's frame, so the function
    // must not return before the join.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST_F(CanvasComponentTest, ANestingDeeperThanTheStackCouldHoldIsQueuedAndDrawnInOrder)
{
    // Each canvas is nested in the one above and shows one element; the walks of the nesting
    // once took a machine-stack frame per level.
    const int depth = 4000;
    Material* material = NewMaterial("Element");
    Canvas& top = NewCanvas("Top", nullptr, 0.0f, kCanvasRenderCamera);
    Canvas* deepest = &top;
    // Each element is added before the canvas nested beside it, so it comes first in the
    // hierarchy. Canvas number i is placed at world z i, which later tells which canvas a queued
    // renderer came from.
    for (int i = 0; i < depth; ++i)
    {
        NewElement("E", TransformOf(*deepest), false, material);
        deepest = &NewCanvas("Nested", &TransformOf(*deepest), float(i + 1), kCanvasRenderCamera);
    }
    NewElement("E", TransformOf(*deepest), false, material);
    // The product of all 4001 alphas is 0.5 only if the upward walk reaches every level's factor
    // and the others are 1.
    deepest->SetAlpha(0.5f);
    ASSERT_EQ(deepest->GetParentCanvas()->GetChildren().size(), 1u);
    // Starts at 0, so the check after the thread fails if the work never ran.
    float alpha = 0.0f;
    IntermediateRenderers& queued = GetRendererScene().GetIntermediateRenderers();
    // The queue belongs to the shared renderer scene, so the test counts what was added instead of
    // the total.
    const size_t before = queued.GetCount();
    // Covers three walks on the small stack: upwards for the effective alpha, and downwards for
    // queueing and for drawing.
    RunOnSmallStack([&] {
        alpha = deepest->GetEffectiveAlpha();
        QueueCameraCanvases();
        top.DrawOverlay();
    });
    EXPECT_EQ(0.5f, alpha);
    // One element a canvas, from the top down: each canvas's own batch comes before its nested
    // canvas's placeholder.
    ASSERT_EQ(queued.GetCount() - before, size_t(depth + 1));
    // Samples canvases 0, 1000, 2000, 3000 and 4000; a z equal to the index shows that the queue
    // runs from the top down without gaps.
    for (int i = 0; i <= depth; i += 1000)
        EXPECT_FLOAT_EQ(float(i), queued.GetNodes()[before + size_t(i)].renderer->GetTransformInfo().worldMatrix.GetPosition().z);
    // The scene outlives the test, so the queued renderers are removed before the canvases they
    // came from are destroyed.
    GetRendererScene().ClearIntermediate();
}

TEST_F(CanvasComponentTest, TheHooksSetTheDepthTestModeEvenWithoutCanvases)
{
    // Called in the order of a frame. Both hooks write the same global property, so each value has
    // to be read before the next hook replaces it.
    QueueCameraCanvases();
    EXPECT_FLOAT_EQ(GUIZTestMode(), kGUIZTestModeCameras);
    DrawOverlayCanvases();
    EXPECT_FLOAT_EQ(GUIZTestMode(), kGUIZTestModeOverlay);
}

TEST_F(CanvasComponentTest, CameraModeCanvasesQueueTheirBatchesInOrderAndOtherModesDoNot)
{
    Canvas& world = NewCanvas("World", nullptr, 0.0f, kCanvasRenderCamera);
    NewElement("A", TransformOf(world), false, NewMaterial("First"));
    UIRenderer& b = NewElement("B", TransformOf(world), false, NewMaterial("Second"));
    // Moved 5 units along x, clear of the first quad, which spans 0 to 1. The two elements still
    // form two batches, as their materials differ.
    TransformOf(b).SetLocalPosition(Vector3f(5, 0, 0));
    Canvas& hidden = NewCanvas("Hidden", nullptr, 0.0f, 2);
    NewElement("H", TransformOf(hidden), false, NewMaterial("Hidden"));
    Canvas& overlay = NewCanvas("Overlay", nullptr, 1.0f, kCanvasRenderOverlay);
    NewElement("O", TransformOf(overlay), false, NewMaterial("Overlay"));

    IntermediateRenderers& queued = GetRendererScene().GetIntermediateRenderers();
    const size_t before = queued.GetCount();
    QueueCameraCanvases();
    ASSERT_EQ(queued.GetCount() - before, 2u) << "the camera-mode canvas's two batches only";
    // The sorting key is the batch index times 65536, so the first batch gets 0 and the second
    // 65536, which keeps them in canvas order.
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(queued.GetNodes()[before + i].renderer->GetSortingKey(), uint32_t(i) * 65536u);
    GetRendererScene().ClearIntermediate();
    // Without a mesh it has never been through preparation, so the queueing hook skipped it
    // entirely rather than preparing it and dropping the result.
    EXPECT_FALSE(hidden.GetBatches().mesh != nullptr) << "a mode-2 canvas is never prepared";
}

TEST_F(CanvasComponentTest, TheSerializedFieldsPutTheAlphaBeforeTheRenderMode)
{
    Canvas& canvas = NewCanvas("Canvas");
    TypeTree tree;
    // The tree lists the fields in the order the canvas transfers them, so reordering them in the
    // transfer code changes the serialized layout and fails this comparison.
    GenerateTypeTree(canvas, tree);
    std::vector<std::string> fields;
    for (const auto& child : tree.children)
        fields.push_back(child->name + ":" + child->type);
    EXPECT_EQ(fields, (std::vector<std::string>{"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8", "m_Alpha:float",
                                                "m_RenderMode:int", "m_Camera:PPtr<Camera>", "m_Normals:bool",
                                                "m_PositionUVs:bool", "m_PixelPerfect:bool"}));
    // Index 4 is m_Camera, after the game object, enabled, alpha and render mode fields. The mask
    // compares just the expected flags, so further ones may be set.
    EXPECT_EQ(tree.children[4]->metaFlags & kCanvasCameraMetaFlags, kCanvasCameraMetaFlags);
}

}
