/*
 * Drives the runtime editor inside a test engine: selecting and deleting exposed objects, listing
 * fields and commands of the selected object, dragging handles, flying the scene camera and
 * sharing out the window width. The scene tests load a few objects from JSON, act through
 * RuntimeEditor or simulated input, and look at the objects or texts that result. Deletions,
 * transform reports and inspector rows need engine steps before they can be seen, so those tests
 * step between acting and checking.
 */
#include "engine/editor/Register.h"
#include "engine/editor/SceneViewCamera.h"
#include "engine/editor/TransformHandles.h"
#include "engine/editor/Windows.h"
#include "engine/input/Register.h"
#include "engine/ui/Register.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Hint.h"
#include "support/scene/TestEngine.h"
#include "support/xr/PersonAtEngine.h"

namespace engine {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Holds an editor, two exposed objects and a Wall that lacks ExposeToEditor. Both objects write
// their selection signals into the one list, heard, so a test can check the order across objects
// and not just for each.
class Editing : public testing::Test {
protected:
    Editing() {
        test.Load(R"({ "name": "Editor", "RuntimeEditor": {} },
                     { "name": "Box", "ExposeToEditor": {} }, { "name": "Ball", "ExposeToEditor": {} },
                     { "name": "Wall" })");
        test.Step();
        editor = RuntimeEditor::Find();
        // The lambdas copy name, which points to a string literal, so it is still valid when a
        // signal fires long after the loop has ended.
        for (const char* name : {"Box", "Ball"}) {
            const Ref<ExposeToEditor> exposed = FindByName(name)->GetComponent<ExposeToEditor>();
            exposed->Selected.Subscribe(exposed.Get(),
                                        [this, name] { heard.push_back(fmt::format("{} selected", name)); });
            exposed->Unselected.Subscribe(exposed.Get(),
                                          [this, name] { heard.push_back(fmt::format("{} unselected", name)); });
        }
    }

    // Declared first, so the engine exists before the editor reference is set and outlives it on
    // the way down.
    TestEngine test{RegisterEditor};
    Ref<RuntimeEditor> editor;
    std::vector<std::string> heard;
};

TEST_F(Editing, ASelectionTellsWhoCameAndWentAndLeavesOutWhatIsNotExposed) {
    // Wall is dropped without a signal, as it is not exposed.
    editor->Select({FindByName("Box"), FindByName("Wall")});
    // Box was selected before and stays so, which is why only Ball is heard here. The new list
    // also sets the order: clearing it reports Ball first, then Box.
    editor->Select({FindByName("Ball"), FindByName("Box")});
    editor->Select({});
    EXPECT_THAT(heard, ElementsAre("Box selected", "Ball selected", "Ball unselected", "Box unselected"));
    EXPECT_THAT(editor->Selection(), IsEmpty());
}

TEST_F(Editing, ADeletionIsAnnouncedAndOnlyObjectsNobodyTookOverAreDestroyed) {
    // The handler runs once for each doomed object, before it is destroyed. TakeOver called in it
    // leaves that object, here Ball, to the handler, and the others are destroyed as usual.
    editor->OnMarkedDestroyed.Subscribe(editor.Get(), [this](ExposeToEditor& doomed) {
        if (doomed.Owner().Name() == "Ball") editor->TakeOver();
    });
    editor->Select({FindByName("Box"), FindByName("Ball")});
    editor->DeleteSelection();
    // Destruction takes effect with the frame, so Box is looked up only after a step.
    test.Step();
    EXPECT_FALSE(FindByName("Box"));
    EXPECT_TRUE(FindByName("Ball"));
    EXPECT_THAT(editor->Selection(), IsEmpty());
    // Two objects were exposed and one remains in the list; Wall was never counted.
    EXPECT_EQ(editor->Objects().size(), 1u);
}

TEST_F(Editing, AMovedObjectIsReportedOnceAFrame) {
    int reports = 0;
    editor->OnTransformChanged.Subscribe(editor.Get(), [&] { ++reports; });
    SceneObject& box = *FindByName("Box");
    box.Position();  // As a picture reads it.
    // Two changes within one frame, a move and a scale, make a single report. The second step
    // finds nothing changed and adds none.
    box.SetPosition({1, 0, 0});
    box.SetLocalScale({2, 2, 2});
    test.Step();
    test.Step();
    EXPECT_EQ(reports, 1);
}

/// A component whose description says what its fields are for.
class Lamp : public Component {
public:
    static void Describe(Type<Lamp>& type) {
        type.Field("lit", &Lamp::lit);
        // Header, tooltip and unit belong to brightness alone, so the title row "Light" appears
        // right above it and not above lit.
        type.Field("brightness", &Lamp::brightness).Header("Light").Tooltip("At full power.").Unit("lm");
    }

    bool lit = true;
    float brightness = 800;
};

TEST(Inspector, ListsTheFieldsOfTheSelectionWithTheirHeadersValuesAndHints) {
    TestEngine test{[](Registry& registry) {
        RegisterUi(registry);
        RegisterEditor(registry);
        registry.Add<Lamp>();
    }};
    test.AddFile("bubble.jsonc", R"({ "children": [{ "Text": {} }] })");
    // A field row has two texts, Name and Value, in this order, and a hint that opens
    // bubble.jsonc. Component names and headers both use title.jsonc, which has a single text and
    // no hint.
    test.AddFile(
        "field.jsonc",
        R"({ "Hint": { "bubbleTemplate": "bubble.jsonc" }, "children": [{ "name": "Name", "Text": {} }, { "name": "Value", "Text": {} }] })");
    test.AddFile("title.jsonc", R"({ "children": [{ "name": "Label", "Text": {} }] })");
    test.Load(R"({ "name": "Editor", "RuntimeEditor": {} },
                 { "name": "Inspector", "children": [{ "name": "Fields" }],
                   "InspectorView": { "fieldList": "Fields", "fieldPrefab": "field.jsonc", "headerPrefab": "title.jsonc",
                                      "componentPrefab": "title.jsonc" } },
                 { "name": "Desk lamp", "ExposeToEditor": {} })");
    // Added after ExposeToEditor, so its rows come second in the inspector.
    const Ref<Lamp> lamp = FindByName("Desk lamp")->AddComponent<Lamp>();
    test.Step();
    const Ref<SceneObject> list = FindByName("Fields");
    // Turns each row into one string: its texts joined by " = ", then the hint in parentheses if
    // there is one. The brightness row thus becomes "brightness = 800.0 lm (At full power.)", and
    // a title row is just its text.
    const auto rows = [&] {
        test.Step(10);  // Removals take effect at the end of a frame, and values show a few times a second.
        std::vector<std::string> shown;
        for (const Ref<SceneObject>& row : list->Children()) {
            if (row->IsDestroyed()) continue;
            std::string line;
            // Inactive texts are read too, so a hidden part of a row would show up in the
            // comparison.
            for (const auto& text : row->GetComponentsInChildren<ui::Text>(Inactive::Include))
                line += (line.empty() ? "" : " = ") + text->GetPhrase().text;
            if (const auto hint = row->GetComponent<ui::Hint>(); hint && !hint->text.text.empty())
                line += " (" + hint->text.text + ")";
            shown.push_back(line);
        }
        return shown;
    };
    EXPECT_THAT(rows(), IsEmpty());

    RuntimeEditor::Find()->Select({FindByName("Desk lamp")});
    // Components come in the order they were added. Each starts with its name and an enabled row,
    // which Lamp does not describe itself, followed by its fields as described.
    EXPECT_THAT(rows(), ElementsAre("ExposeToEditor", "enabled = true", "Lamp", "enabled = true", "lit = true", "Light",
                                    "brightness = 800.0 lm (At full power.)"));
    // Set directly on the component, without telling the inspector; the steps in rows give it time
    // to read the value again.
    lamp->brightness = 400;
    EXPECT_THAT(rows(), testing::Contains("brightness = 400.0 lm (At full power.)"));
    // The object stays selected while one of its components goes, so the rows have to follow the
    // component and not only the selection.
    lamp->Remove();
    EXPECT_THAT(rows(), testing::Not(testing::Contains("Lamp")));
    RuntimeEditor::Find()->Select({});
    EXPECT_THAT(rows(), IsEmpty());
}

/// A component with commands: one that reports, one that fails, one that returns nothing and one that needs a value.
class Printer : public Component {
public:
    static void Describe(Type<Printer>& type) {
        type.Field("pages", &Printer::pages);
        type.Operation("Print", &Printer::Print);
        // The plus turns the lambda into a plain function pointer. Its return type is written out
        // because a body that only throws would be deduced as void.
        type.Operation("Jam", +[](Printer&) -> int { throw Error("Paper jam in tray 2"); });
        type.Operation("Feed", +[](Printer& self) { ++self.pages; });
        // Takes a value besides the component, so the inspector offers no row for it, as the list
        // of commands below shows.
        type.Operation("SetPages", +[](Printer& self, int pages) { self.pages = pages; });
    }
    std::string Print() { return fmt::format("Printed {} pages", pages); }

    int pages = 3;
};

TEST(Inspector, RunsAnOperationWithoutArgumentsAndShowsWhatItReturnedOrWhyItFailed) {
    TestEngine test{[](Registry& registry) {
        RegisterUi(registry);
        RegisterEditor(registry);
        registry.Add<Printer>();
    }};
    test.AddFile("field.jsonc", R"({ "children": [{ "name": "Name", "Text": {} }, { "name": "Value", "Text": {} }] })");
    test.AddFile("bubble.jsonc", R"({ "children": [{ "Text": {} }] })");
    // The button's own text comes before Status, so the first text of a row is the command's name
    // and the second its outcome. The test relies on this order.
    test.AddFile(
        "command.jsonc",
        R"({ "Hint": { "bubbleTemplate": "bubble.jsonc" }, "children": [{ "name": "Run", "Button": {}, "children": [{ "Text": {} }] },
                                                              { "name": "Status", "Text": {} }] })");
    test.Load(R"({ "name": "Editor", "RuntimeEditor": {} },
                 { "name": "Inspector", "children": [{ "name": "Fields" }],
                   "InspectorView": { "fieldList": "Fields", "fieldPrefab": "field.jsonc", "operationPrefab": "command.jsonc" } },
                 { "name": "Office printer", "ExposeToEditor": {} })");
    const Ref<Printer> printer = FindByName("Office printer")->AddComponent<Printer>();
    RuntimeEditor::Find()->Select({FindByName("Office printer")});
    test.Step(2);

    std::map<std::string, Ref<SceneObject>> commands;
    // Field rows have no button, which is how command rows are told apart from them.
    for (const Ref<SceneObject>& row : FindByName("Fields")->Children())
        if (row->GetComponentInChildren<ui::Button>())
            commands[row->GetComponentInChildren<ui::Text>()->GetPhrase().text] = row;
    // The map sorts its keys, so this order says nothing about the order of the rows. The test
    // stops here if a command is missing, since the clicks look each one up with at.
    ASSERT_THAT(commands, ElementsAre(testing::Key("Feed"), testing::Key("Jam"), testing::Key("Print")));

    // Clicks a command and returns its status text and whether that has the danger colour. No step
    // lies between click and reading, so the operation has to run at once. Each click also checks
    // that the hint repeats the status.
    const auto click = [&](const std::string& name) {
        const Ref<SceneObject> row = commands.at(name);
        row->GetComponentInChildren<ui::Button>()->Click();
        const auto texts = row->GetComponentsInChildren<ui::Text>();
        EXPECT_EQ(row->GetComponent<ui::Hint>()->text.text, texts[1]->GetPhrase().text);
        return std::pair{texts[1]->GetPhrase().text, texts[1]->GetColor() == ui::Ink(ui::Role::Danger).Resolve()};
    };
    // Feed returns nothing, so a check mark is shown. It raises pages from 3 to 4, the number
    // Print then reports.
    EXPECT_EQ(click("Feed"), std::pair(std::string("✓"), false));
    EXPECT_EQ(printer->pages, 4);
    EXPECT_EQ(click("Print"), std::pair(std::string("Printed 4 pages"), false));
    EXPECT_EQ(click("Jam"), std::pair(std::string("Paper jam in tray 2"), true));
    EXPECT_EQ(click("Print"), std::pair(std::string("Printed 4 pages"), false));  // A failure does not stick.
}

TEST(EditorHandles, DraggingMovesTurnsOrScalesAlongTheAxis) {
    TestEngine test;
    const Ref<SceneObject> object = test.Add(R"({ "name": "Box", "position": [1, 0, 0], "scale": [1, 2, 1] })");
    const Pose start = object->WorldPose();
    // Every call gets the pose and scale from before the first drag, not those the object has by
    // now, so the results do not build on each other. Here 0.5 along up takes y from 0 to 0.5.
    TransformHandles::Apply(TransformHandles::Tool::Move, Vec3::up, 0.5f, *object, start, {1, 2, 1});
    EXPECT_THAT(object->Position(), IsNear(Vec3{1, 0.5f, 0}, 1e-5f));
    // An amount of 1 is a quarter turn.
    TransformHandles::Apply(TransformHandles::Tool::Rotate, Vec3::up, 1, *object, start, {1, 2, 1});
    EXPECT_THAT(object->Rotation(), IsNear(Quat::AngleAxis(90, Vec3::up), 0.01f));
    // An amount of 1 takes x from 1 to 2; y and z keep their 2 and 1.
    TransformHandles::Apply(TransformHandles::Tool::Scale, Vec3::right, 1, *object, start, {1, 2, 1});
    EXPECT_THAT(object->LocalScale(), IsNear(Vec3{2, 2, 1}, 1e-5f)) << "only along the dragged axis";
    // Plain addition would give 1 - 5 = -4 and mirror the object, so the scale has to stop above
    // zero.
    TransformHandles::Apply(TransformHandles::Tool::Scale, Vec3::right, -5, *object, start, {1, 2, 1});
    EXPECT_GT(object->LocalScale().x, 0) << "never turned inside out";
}

TEST(SceneViewCamera, FliesLooksAroundAndFramesTheSelection) {
    support::PersonAtEngine user([](Registry& registry) { RegisterInput(registry), RegisterEditor(registry); });
    user.test.Load(
        R"({ "name": "Editor", "RuntimeEditor": {} }, { "name": "Box", "position": [5, 0, 0], "ExposeToEditor": {} },
                     { "name": "View", "SceneViewCamera": {} })");
    SceneObject& view = *FindByName("View");
    // One second at about 3 units a second; half a second of E then rises by 1.5. The tolerance
    // leaves room for whole frames.
    user.Press(Key::W, 1);
    EXPECT_NEAR(view.Position().z, 3, 0.2f) << "flies ahead at its speed";
    user.Press(Key::E, 0.5);
    EXPECT_NEAR(view.Position().y, 1.5f, 0.2f);

    user.MoveMouseBy({200, 0}, 0.2);
    EXPECT_THAT(view.Rotation(), IsNear(Quat::identity, 1e-4f)) << "the mouse alone only points";
    // Only with the right button held does moving the mouse turn the view.
    user.Hold(MouseButton::Right);
    user.MoveMouseBy({450, 0}, 0.3);
    // Far more than is needed to look straight up. The pitch stops just short of it, which keeps a
    // little of the rightward part in Forward and leaves Up pointing slightly upwards instead of
    // tipping over.
    user.MoveMouseBy({0, 2000}, 0.3);
    user.Release(MouseButton::Right);
    EXPECT_THAT(view.Forward().x, testing::Gt(0)) << "turned right";
    EXPECT_GT(view.Forward().y, 0.99f) << "looks up, but no further than straight up";
    EXPECT_LT(view.Up().y, 0.1f);
    EXPECT_GT(view.Up().y, 0);

    const Vec3 before = view.Position();
    // Scrolling moves along the view direction, 0.6 units for each unit scrolled.
    user.Scroll(2);
    EXPECT_THAT(view.Position(), IsNear(before + view.Forward() * 1.2f, 0.01f));

    RuntimeEditor::Find()->Select({FindByName("Box")});
    user.Press(Key::F);
    // Uses the direction the view ends up with, so what counts is that Box lies dead ahead at a
    // distance of 3.
    EXPECT_THAT(view.Position() + view.Forward() * 3, IsNear(Vec3{5, 0, 0}, 0.01f));
}

TEST(EditorLayout, TheWindowsShareTheWidth) {
    // The first share is of the whole width, 1600 * 0.125 = 200. The second is of the remaining
    // 1400, about 1076.92, and the right window gets the last 323.08.
    const auto [left, scene, right] = EditorLayout::Split(1600, 0.125f, 0.7692308f);
    EXPECT_FLOAT_EQ(left, 200);
    EXPECT_NEAR(scene, 1076.92, 0.01);
    EXPECT_NEAR(left + scene + right, 1600, 1e-3);
}

}  // namespace
}  // namespace engine
