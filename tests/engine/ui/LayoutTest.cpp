/*
 * Builds boxes from JSON and compares the sizes and positions the layout gives them with numbers
 * worked out by hand. The tests go from single rules to changes that must show at once, then to
 * panels whose layout waits while they are out of the camera's sight, and last to boxes that
 * follow the window or cover the view. Where a panel may be waiting, the stored position is read
 * after a step, since an old value there is the very proof that no layout took place.
 */
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/Box.h"
#include "support/ui/UiScene.h"

namespace engine {

// GoogleTest finds this through the namespace of Rect, so it has to stay in engine rather than in
// the nested namespaces.
void PrintTo(const Rect& rect, std::ostream* out) {
    *out << fmt::format("[{}, {}, {}, {}]", rect.x, rect.y, rect.width, rect.height);
}

namespace ui {
namespace {

class Layout : public testing::Test, protected support::UiScene {
protected:
    /// In its parent's box, from the top left.
    static Rect AreaOf(std::string_view name) {
        const Box& box = Get<Box>(name);
        const Vec2 size = box.Size(), outer = box.Owner().Parent()->GetComponent<Box>()->Size();
        const Vec3 center = box.Owner().LocalPosition();
        return {center.x + (outer.x - size.x) / 2, (outer.y - size.y) / 2 - center.y, size.x, size.y};
    }
};

TEST_F(Layout, PlacesABoxByItsRules) {
    const std::string fixed = R"({ "Box": { "width": 40, "height": 20 } })";
    // Each parent is 200 x 100 and holds a box of 40 x 20 before the tested one. In the Row with
    // spacing 10, that leaves 200 - 40 - 10 = 150 to grow into. Grid cells of 80 fit twice and
    // stretch to (200 - 20) / 2 = 90; two of 100 would need 220, so that grid has one column and
    // the box starts at y = 20 + 20 = 40.
    const struct {
        const char *parent, *box;
        Rect expected;
    } cases[] = {
        {R"("Stack": { "padding": [10, 20] })", "{}", {10, 20, 180, 60}},
        {R"("Stack": {})", R"({ "anchor": "BottomRight", "width": 30, "height": 10, "margin": 5 })", {165, 85, 30, 10}},
        {R"("Stack": {})", R"({ "anchor": "TopEdge", "aspect": 4, "offset": [0, 3] })", {0, 3, 200, 50}},
        {R"("Row": { "spacing": 10 })", R"({ "grow": 1, "height": 50 })", {50, 25, 150, 50}},
        {R"("Row": { "justify": "Fill", "align": "Fill" })", R"({ "width": 30 })", {170, 0, 30, 100}},
        {R"("Column": { "justify": "Center" })", R"({ "height": 20, "maxWidth": 100 })", {50, 50, 100, 20}},
        {R"("Column": { "padding": 10 })", R"({ "floating": true })", {0, 0, 200, 100}},
        {R"("Grid": { "cellWidth": 80, "spacing": 20 })", "{}", {110, 0, 90, 20}},
        {R"("Grid": { "cellWidth": 100, "spacing": 20 })", R"({ "height": 5 })", {0, 40, 200, 5}},
    };
    for (const auto& [parent, box, expected] : cases) {
        Canvas& canvas = InWorld(fmt::format(R"({{ "Box": {{ "width": 200, "height": 100 }}, {},
            "children": [{}, {{ "name": "It", "Box": {} }}] }})",
                                             parent, fixed, box));
        EXPECT_EQ(AreaOf("It"), expected) << parent << " " << box;
        // The next case looks up its box by the same name, so this one has to be gone by then.
        canvas.Owner().Destroy();
        Step();
    }
}

TEST_F(Layout, FollowsEveryKindOfChangeAtOnce) {
    InWorld(R"({ "name": "List", "Box": { "width": 100 }, "Column": { "spacing": 10 }, "children": [
        { "name": "A", "Box": { "height": 20 } }, { "name": "B", "Text": { "fontSize": 20, "lineHeight": 1.5 } }] })");
    const auto height = [] { return Get<Box>("List").Size().y; };
    // 20 for A, 10 for the gap and one line of 20 * 1.5 = 30, which an empty text takes up as
    // well.
    EXPECT_EQ(height(), 60);
    Get<Text>("B").SetText("wraps into three lines here");
    EXPECT_EQ(height(), 120);
    Get<Box>("A").height = 40;
    FindByName("A")->SetSiblingIndex(1);
    EXPECT_EQ(AreaOf("A"), (Rect{0, 100, 100, 40}));
    const Ref<SceneObject> copy = Instantiate(*FindByName("B"), {.parent = FindByName("List")});
    // B and its copy at 90 each, A at 40, and two gaps of 10.
    EXPECT_EQ(height(), 240);
    FindByName("A")->SetActive(false);
    copy->Destroy();
    EXPECT_EQ(height(), 90);
}

TEST_F(Layout, ALongTextGivesWayBeforeAButton) {
    InWorld(R"({ "Box": { "width": 300 }, "Row": {}, "children": [
        { "Text": { "text": "A name that is far too long to stand beside the button", "wrap": false } },
        { "template": "ui/primary-button", "name": "Join", "with": { "text": "Join" } }] })");
    EXPECT_THAT(CutOffTexts(), testing::ElementsAre(testing::StartsWith("A name")));
    EXPECT_NEAR(AreaOf("Join").Max().x, 300, 0.01);
}

TEST_F(Layout, APanelOutOfSightWaitsUntilItComesIntoView) {
    Canvas& canvas = InWorld(R"({ "Box": { "width": 200, "height": 100 }, "children": [
        { "name": "It", "Box": { "width": 10, "height": 10 } }] })");
    const auto placed = [] { return FindByName("It")->LocalPosition(); };
    const Vec3 middle = placed();
    canvas.Owner().SetPosition({0, 0, -3});
    Get<Box>("It").anchor = Anchor::TopLeft;
    Step();
    EXPECT_EQ(placed(), middle);

    canvas.Owner().SetPosition({0, 0, 1.25f});
    Step();
    // A box of 10 x 10 in the top left of 200 x 100 has its centre at -(200 - 10) / 2 = -95 and
    // (100 - 10) / 2 = 45.
    EXPECT_EQ(placed(), (Vec3{-95, 45, 0}));
    // A parent carries it out of sight and back just the same.
    const Ref<SceneObject> stand = test.Add(R"({ "name": "Stand" })");
    canvas.Owner().SetParent(stand);
    // Only the parent moves here, which puts the canvas at z = 1.25 - 5 = -3.75, behind the eye.
    stand->SetPosition({0, 0, -5});
    Get<Box>("It").anchor = Anchor::Auto;
    Step();
    EXPECT_NE(placed(), middle);
    stand->SetPosition({});
    Step();
    EXPECT_EQ(placed(), middle);
}

TEST_F(Layout, OfManyPanelsOnlyThoseInSightAreLaidOut) {
    // Enough of them for several blocks; only the last stands in front of the eye at first.
    std::vector<Canvas*> panels;
    for (int i = 0; i < 40; ++i) {
        const std::string panel = fmt::format(R"({{ "Box": {{ "width": 200, "height": 100 }}, "children": [
            {{ "name": "It {}", "Box": {{ "width": 10, "height": 10 }} }}] }})",
                                              i);
        panels.push_back(&InWorld(panel));
        panels.back()->Owner().SetPosition(i == 39 ? Vec3{0, 0, 1.25f} : Vec3{i * 0.5f, 0, -3});
    }
    Step();
    const auto placed = [](int i) { return FindByName(fmt::format("It {}", i))->LocalPosition(); };
    const Vec3 middle = placed(0);
    for (int i = 0; i < 40; ++i) Get<Box>(fmt::format("It {}", i)).anchor = Anchor::TopLeft;
    Step();
    EXPECT_EQ(placed(39), (Vec3{-95, 45, 0}));
    EXPECT_EQ(placed(0), middle);
    EXPECT_EQ(placed(20), middle);

    // One of a hidden block comes into view, and one leaves it.
    panels[20]->Owner().SetPosition({0, 0, 1.25f});
    panels[39]->Owner().SetPosition({0, 0, -3});
    // Changed once the panel has been moved away, so the box keeps its top left position instead
    // of returning to the middle.
    Get<Box>("It 39").anchor = Anchor::Auto;
    Step();
    EXPECT_EQ(placed(20), (Vec3{-95, 45, 0}));
    EXPECT_EQ(placed(0), middle);
    EXPECT_EQ(placed(39), (Vec3{-95, 45, 0}));
}

TEST_F(Layout, AScreenCanvasFollowsTheWindow) {
    Canvas& canvas = OnScreen(R"({ "name": "Corner", "Box": { "anchor": "TopRight", "width": 100, "height": 50 } })");
    Service<Graphics>().SetScreenSize(3000, 1440);
    // At 1440 pixels in height the box of 100 x 50 covers 200 x 100, so its centre is 100 left of
    // 3000 and 50 below 1440, with y counted from the bottom.
    EXPECT_THAT(*canvas.VisibleCenter(*FindByName("Corner")), IsNear(Vec3{2900, 1390, 0}, 0.01));
}

TEST_F(Layout, AScrimCoversTheWholeWindowAtAnySize) {
    Canvas& canvas = InWorld(R"({ "name": "Scrim", "Box": { "coversView": true }, "Image": {}, "children": [
        { "name": "Card", "Box": { "width": 200, "height": 100 } }] })");
    SceneObject& eye = *FindByName("Eye");
    const Camera& camera = *eye.GetComponent<Camera>();
    const auto window = [&](Vec2 corner) { return camera.ViewportPointToRay(corner); };
    // Whether the view's corners, and so its whole rectangle, meet the scrim.
    const auto covered = [&](const std::function<Ray(Vec2)>& cornerRay) {
        // The scrim's size depends on the view, which the caller has just changed, so it is laid
        // out afresh before measuring.
        canvas.UpdateLayout();
        const Rect area = Get<Box>("Scrim").LocalRect();
        const SceneObject& scrim = *FindByName("Scrim");
        for (const Vec2 corner : {Vec2{0, 0}, Vec2{1, 0}, Vec2{0, 1}, Vec2{1, 1}}) {
            const Ray world = cornerRay(corner);
            // In the scrim's own space it lies in the plane z = 0, so the point where the ray
            // meets that plane can be compared with its rectangle.
            const Ray ray{scrim.InverseTransformPoint(world.origin), scrim.InverseTransformVector(world.direction)};
            const std::optional<float> along = Plane{Vec3::back, 0}.Intersect(ray);
            if (!along || !area.Contains(ray.PointAt(*along).XY())) return false;
        }
        return true;
    };
    const struct {
        int width, height;
        float yaw;
    } views[] = {{1280, 720, 0}, {3440, 1000, 0}, {700, 1400, 0}, {1280, 720, 20}};
    for (const auto& [width, height, yaw] : views) {
        Service<Graphics>().SetScreenSize(width, height);
        eye.SetRotation(Quat::Euler({0, yaw, 0}));
        EXPECT_TRUE(covered(window)) << width << " x " << height << ", turned " << yaw;
    }
    EXPECT_EQ(Get<Box>("Card").Size(), (Vec2{200, 100})) << "the card keeps its size";

    // A headset's eye sees much further up and down than the wide window that mirrors it.
    eye.SetRotation(Quat::Euler({10, 0, 0}));
    Service<Graphics>().SetScreenSize(1280, 720);
    const FieldOfView tall{-1.2f, 1, -1.6f, 1.4f};
    Service<Graphics>().DrawEye({.field = tall});
    EXPECT_TRUE(covered([&](Vec2 corner) {
        // The field's sides are slopes at distance 1: a value of 1 means 45 degrees.
        const Vec3 along{Lerp(tall.left, tall.right, corner.x), Lerp(tall.down, tall.up, corner.y), 1};
        return Ray{eye.Position(), eye.TransformDirection(along.Normalized())};
    })) << "the eye's whole view";

    // Without a camera in sight of it, it still reaches far.
    eye.SetRotation(Quat::Euler({0, 180, 0}));
    canvas.UpdateLayout();
    // 0.002 turns the box's units into world units, so this asks for a width of at least 50,000.
    EXPECT_GE(Get<Box>("Scrim").Size().x * 0.002f, 100);

    // The width of 10 gives way to covering the view.
    Canvas& screen = OnScreen(R"({ "name": "Screen scrim", "Box": { "coversView": true, "width": 10 } })");
    screen.UpdateLayout();
    EXPECT_EQ(Get<Box>("Screen scrim").Size(), Get<Box>("Screen scrim").Owner().Parent()->GetComponent<Box>()->Size());
}

}  // namespace
}  // namespace ui
}  // namespace engine
