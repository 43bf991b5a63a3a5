// Layout: anchors, pivots, stretching, scale about the pivot, the scaler's match and resizes,
// hidden subtrees shown again.
#include "tests/platform/ui/CanvasTestSupport.h"

namespace
{

using namespace vx;
using vx::test::CanvasFixture;

// Each side has its own EXPECT, so one wrong side still lets the other three report, and i_What
// names the table row that failed. The tolerance absorbs float rounding from scales such as
// sqrt(2).
void ExpectRect(const RectF& i_Actual, const RectF& i_Expected, const std::string& i_What)
{
    EXPECT_NEAR(i_Actual.x, i_Expected.x, 1e-3f) << i_What;
    EXPECT_NEAR(i_Actual.y, i_Expected.y, 1e-3f) << i_What;
    EXPECT_NEAR(i_Actual.width, i_Expected.width, 1e-3f) << i_What;
    EXPECT_NEAR(i_Actual.height, i_Expected.height, 1e-3f) << i_What;
}

class CanvasLayoutTest : public CanvasFixture
{
};

TEST_F(CanvasLayoutTest, AnchorsPivotsAndOffsetsPlaceTheRectInItsParent)
{
    struct Case
    {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        RectF expected; // canvas space, y up
    };
    // Row one: the anchor point is the parent's middle (540, 960), plus (10, 20) puts the pivot at
    // (550, 980), and half the size back gives (450, 930). With split anchors the size is added to
    // the stretched span: 1080 - 20 = 1060 in the last row, whose right edge sits at 1080 - 10 =
    // 1070, so x is 10. In the corner row the pivot is the top edge: 1920 - 30 - 50 = 1840.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {200, 100}, {450, 930, 200, 100}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100, 980, 1720}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1840, 100, 50}},
        {"bottom bar, right pivot", {0, 0}, {1, 0}, {1, 0}, {-10, 40}, {-20, 80}, {10, 40, 1060, 80}},
    };
    for (const Case& c : cases)
    {
        GameObject* o = m_World.CreateObject(c.what, Root()->transform());
        RectTransform* r = o->AddComponent<RectTransform>();
        r->SetAnchorMin(c.anchorMin);
        r->SetAnchorMax(c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetAnchoredPosition(c.position);
        r->SetSizeDelta(c.size);
        // Objects of earlier rows stay under the root. A rect depends on its parent and not on its
        // siblings, so they do not disturb this row.
        m_Canvases.Layout();
        ExpectRect(r->CanvasRect(), c.expected, c.what);
    }
}

TEST_F(CanvasLayoutTest, ScaleActsAboutThePivotAndCarriesTheChildren)
{
    GameObject* button = AddRect("Button", Root(), {100, 100}, {200, 100});
    button->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
    button->GetComponent<RectTransform>()->SetAnchoredPosition({200, 150}); // centre
    GameObject* label = m_World.CreateObject("Label", button->transform());
    RectTransform* labelRect = label->AddComponent<RectTransform>();
    labelRect->SetAnchorMin({0, 0});
    labelRect->SetAnchorMax({1, 1});
    labelRect->SetSizeDelta({-20, -20});

    // The pivot stays at (200, 150) while 200x100 becomes 300x50, so the corner moves to (200 -
    // 150, 150 - 25). The label is 180x80 before scaling and 270x40 after, around the same centre,
    // which gives (65, 130).
    button->transform()->SetLocalScale(glm::vec3(1.5f, 0.5f, 1.0f));
    m_Canvases.Layout();
    ExpectRect(button->GetComponent<RectTransform>()->CanvasRect(), {50, 125, 300, 50}, "button");
    ExpectRect(labelRect->CanvasRect(), {65, 130, 270, 40}, "label inside, scaled with it");
}

TEST_F(CanvasLayoutTest, TheScalerMatchesWidthOrHeightAndResizesReLayout)
{
    GameObject* fill = AddRect("Fill", Root(), {0, 0}, {0, 0});
    RectTransform* r = fill->GetComponent<RectTransform>();
    r->SetAnchorMax({1, 1});

    struct Case
    {
        int width, height;
        float match;
        float scale;
        glm::vec2 canvas;
    };
    // Match 0 takes the width ratio and match 1 the height ratio: 1080 / 1920 = 0.5625, and 1080 /
    // 0.5625 = 1920 units. The last row has ratios 2 and 1, and halfway gives sqrt(2), not 1.5,
    // because the blend is geometric.
    const Case cases[] = {
        {540, 960, 0.5f, 0.5f, {1080, 1920}}, // the reference aspect: any match
        {1080, 1080, 0.0f, 1.0f, {1080, 1080}},
        {1080, 1080, 1.0f, 0.5625f, {1920, 1920}},
        {2160, 1920, 0.5f, std::sqrt(2.0f), {2160 / std::sqrt(2.0f), 1920 / std::sqrt(2.0f)}},
    };
    for (const Case& c : cases)
    {
        m_World.screen().width = c.width;
        m_World.screen().height = c.height;
        m_Canvas->SetMatchWidthOrHeight(c.match);
        m_World.Frame(k_Dt); // the input phase lays out
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
        EXPECT_NEAR(m_Canvas->ScaleFactor({c.width, c.height}), c.scale, 1e-4f) << what;
        ExpectRect(r->CanvasRect(), {0, 0, c.canvas.x, c.canvas.y}, what);
        const RectF window = m_Canvases.ToWindow(*m_Canvas, r->CanvasRect());
        ExpectRect(window, {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)},
                   what + " in pixels");
    }
}

TEST_F(CanvasLayoutTest, AHiddenSubtreeIsLaidOutForTheWindowItIsShownIn)
{
    GameObject* screen = AddRect("Screen", Root(), {0, 0}, {0, 0});
    screen->GetComponent<RectTransform>()->SetAnchorMax({1, 1});
    // With both anchors in the corner and no size, the button's rect is just the corner point, so
    // a layout left over from the old window would show up directly.
    GameObject* button = AddRect("Button", screen, {0, 0}, {0, 0});
    RectTransform* r = button->GetComponent<RectTransform>();
    r->SetAnchorMin({1, 1});
    r->SetAnchorMax({1, 1}); // pinned to the top-right corner
    screen->SetActive(false);
    m_World.screen().width = 1080; // the window changes while the screen is closed
    m_World.screen().height = 1080;
    m_World.Frame(k_Dt);
    screen->SetActive(true);
    m_World.Frame(k_Dt);
    // The expected size is asked of the canvas, so the check holds for whatever match the
    // fixture's canvas uses.
    const glm::vec2 canvas = m_Canvas->CanvasSize({1080, 1080});
    ExpectRect(r->CanvasRect(), {canvas.x, canvas.y, 0, 0}, "the corner of the new window");
}

} // namespace
