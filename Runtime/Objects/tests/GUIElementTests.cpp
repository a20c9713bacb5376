// The GUI element hit test: half-open edges, empty and negative rectangles, NaN.
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Objects/GUIElement.h"

namespace {
// Returns the rectangle it was given and remembers the camera rectangle, so the test can see what
// the hit test passed in.
class FixedElement : public GUIElement {
public:
    explicit FixedElement(const Rectf& rect) : m_Rect(rect) {}
    Rectf ComputeScreenRect(const Rectf& cameraRect) override
    {
        lastCameraRect = cameraRect;
        return m_Rect;
    }
    Rectf lastCameraRect;

private:
    Rectf m_Rect;
};

TEST(GUIElementTest, HitTestIsHalfOpen)
{
    FixedElement element(Rectf(10, 20, 100, 50));
    const Rectf camera(0, 0, 320, 480);
    struct Case {
        float x, y;
        bool hit;
    };
    // The rectangle covers 10 <= x < 110 and 20 <= y < 70. So 109.5, 69.5 hits, while x = 110 and
    // y = 70 miss. A comparison with NaN is false, which makes it a miss.
    const Case cases[] = {{10, 20, true},  {109.5f, 69.5f, true}, {110, 20, false},
                          {10, 70, false}, {9.5f, 30, false},     {NAN, 30, false}};
    for (const Case& c : cases)
        EXPECT_EQ(GUIElement::HitTest(element, Vector2f(c.x, c.y), camera), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(element.lastCameraRect.width, 320.0f);

    for (const Rectf& empty : {Rectf(10, 20, 0, 50), Rectf(10, 20, 100, 0), Rectf(10, 20, -5, 50), Rectf(NAN, 20, 100, 50)})
    {
        // The point is the corner that hit above, so the miss comes from the rectangle alone.
        FixedElement degenerate(empty);
        EXPECT_FALSE(GUIElement::HitTest(degenerate, Vector2f(10, 20), camera));
    }
}
}
