/*
 * Fills the hierarchy and the inspector with rows made from prefabs, passes on picked colours,
 * runs component operations from buttons and divides the screen's width between the windows. The
 * hierarchy is rebuilt when the editor raises its event for changed objects, and choosing a row
 * goes back through the editor's selection. The inspector instead compares the selection with what
 * it last listed in each late frame, lists the fields anew on a difference, and rewrites the
 * values at intervals.
 */
#include "engine/editor/Windows.h"

#include "engine/core/Error.h"
#include "engine/core/Text.h"
#include "engine/ui/text/RichText.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Hint.h"

namespace engine {
namespace {

constexpr std::size_t longestValue = 48;
constexpr int framesBetweenValues = 8;

/// A field's value as its scene file would give it, cut to a line.
std::string ValueText(const BoundMember& field) {
    // A field without a kind has nothing to write it with, so its value stays blank.
    if (!field.info->kind) return "";
    std::string text = field.info->kind->write(field.Get()).Dump();
    // One character is kept free for the ellipsis: a text of 60 characters becomes its first 47
    // and the ellipsis, 48 in all.
    if (Utf8::Length(text) > longestValue) text = std::string(Utf8::Truncate(text, longestValue - 1)) + "…";
    return text;
}

// Rounding also means that a movement too small to show gives an equal text, which the inspector
// then does not set again.
std::string Triple(Vec3 v) {
    return fmt::format("{:.2f}   {:.2f}   {:.2f}", v.x, v.y, v.z);
}

}  // namespace

void HierarchyItem::Describe(Type<HierarchyItem>& type) {
    type.Field("label", &HierarchyItem::label);
    type.Field("background", &HierarchyItem::background);
    type.Operation("Choose", &HierarchyItem::Choose);
}

void HierarchyItem::Choose() {
    // Without an editor, or once the row's object is gone, the selection stays as it is.
    if (const Ref<RuntimeEditor> editor = RuntimeEditor::Find(); editor && data) editor->Select({data->Owner()});
}

void HierarchyView::Describe(Type<HierarchyView>& type) {
    type.Field("rowPrefab", &HierarchyView::rowPrefab).Required();
    type.Field("content", &HierarchyView::content);
    type.Field("emptyNote", &HierarchyView::emptyNote);
    type.Field("allowDragging", &HierarchyView::allowDragging);
    type.Operation("Refresh", &HierarchyView::Refresh);
}

void HierarchyView::OnStart() {
    if (!content) content = Owner();
    editor = RuntimeEditor::Find();
    if (!editor) return;
    editor->OnObjectsChanged.Subscribe(this, &HierarchyView::Refresh);
    editor->OnSelectionChanged.Subscribe(this, &HierarchyView::ShowSelection);
    // The events only tell of later changes; this call shows the objects that were registered
    // before the view started.
    Refresh();
}

// Throws away all rows and makes them anew in the editor's order. The marks of the selection go
// with the old rows, so they are set again at the end.
void HierarchyView::Refresh() {
    for (const Ref<HierarchyItem>& row : rows)
        if (row) row->Owner().Destroy();
    rows.clear();
    // Shown before the early return, so the note stays visible when there is no editor.
    if (emptyNote) emptyNote->SetActive(true);
    if (!editor) return;
    for (const Ref<ExposeToEditor>& exposed : editor->Objects()) {
        if (!exposed) continue;
        const Ref<SceneObject> row =
            Instantiate(rowPrefab, {.parent = content, .setUp = [&](SceneObject& made) {
                                        if (const Ref<HierarchyItem> item =
                                                made.GetComponentInChildren<HierarchyItem>(Inactive::Include))
                                            item->data = exposed;
                                    }});
        // Inactive objects are searched as well, so the prefab may keep its item on one.
        const Ref<HierarchyItem> item = row->GetComponentInChildren<HierarchyItem>(Inactive::Include);
        if (item && item->label) item->label->SetText(exposed->Owner().Name());
        rows.push_back(item);
    }
    if (emptyNote) emptyNote->SetActive(rows.empty());
    ShowSelection();
}

void HierarchyView::ShowSelection() {
    for (const Ref<HierarchyItem>& row : rows)
        if (row && row->background && row->data) row->background->SetEnabled(editor->IsSelected(row->data->Owner()));
}

void ColorPicker::Describe(Type<ColorPicker>& type) {
    type.Field("colors", &ColorPicker::colors);
    type.Field("swatchPrefab", &ColorPicker::swatchPrefab).Required();
    type.Field("OnColorChanged", &ColorPicker::OnColorChanged);
    type.Operation("Pick", &ColorPicker::Pick);
}

void ColorPicker::OnStart() {
    for (const Color color : colors) {
        const Ref<SceneObject> swatch = Instantiate(swatchPrefab, {.parent = Owner()});
        if (const Ref<ui::Image> image = swatch->GetComponentInChildren<ui::Image>()) image->SetColor(color);
        // The colour is captured by value, so each button keeps that of its own swatch after the
        // loop has moved on.
        if (const Ref<ui::Button> button = swatch->GetComponentInChildren<ui::Button>())
            button->OnClick.Subscribe(this, [this, color] { Pick(color); });
    }
}

void ColorPicker::Pick(Color color) {
    OnColorChanged.Raise(color);
}

void InspectorView::Describe(Type<InspectorView>& type) {
    type.Field("title", &InspectorView::title);
    type.Field("position", &InspectorView::position);
    type.Field("rotation", &InspectorView::rotation);
    type.Field("scale", &InspectorView::scale);
    type.Field("emptyNote", &InspectorView::emptyNote);
    type.Field("details", &InspectorView::details);
    type.Field("fieldList", &InspectorView::fieldList);
    type.Field("componentPrefab", &InspectorView::componentPrefab);
    type.Field("headerPrefab", &InspectorView::headerPrefab);
    type.Field("fieldPrefab", &InspectorView::fieldPrefab);
    type.Field("operationPrefab", &InspectorView::operationPrefab);
}

void InspectorView::OnStart() {
    editor = RuntimeEditor::Find();
}

void InspectorView::OnLateFrame() {
    const Ref<SceneObject> chosen = editor && !editor->Selection().empty() ? editor->Selection().front() : nullptr;
    if (emptyNote) emptyNote->SetActive(!chosen);
    if (details) details->SetActive(bool(chosen));
    // A changed number of components also calls for a new list, since the rows would no longer
    // match the object.
    if (chosen != listed || (chosen && chosen->Components().size() != listedComponents)) ListFields(chosen);
    if (!chosen) return;
    ShowValues();
    // Sets a text only when it differs, since this runs in every late frame and most values stand
    // still.
    const auto show = [](const Ref<ui::Text>& text, std::string value) {
        if (text && text->GetPhrase().text != value) text->SetText(std::move(value));
    };
    show(title, chosen->Name());
    show(position, Triple(chosen->Position()));
    show(rotation, Triple(chosen->EulerAngles()));
    show(scale, Triple(chosen->LocalScale()));
}

void InspectorView::ListFields(const Ref<SceneObject>& chosen) {
    // Recorded before the early returns; otherwise an inspector without a list or a field row
    // would come back here in every frame.
    listed = chosen;
    listedComponents = chosen ? chosen->Components().size() : 0;
    // Zero lets the `ShowValues` that follows in the same late frame fill the new rows at once.
    framesUntilValues = 0;
    fieldRows.clear();
    if (!fieldList || !fieldPrefab) return;
    for (const Ref<SceneObject>& row : fieldList->Children()) row->Destroy();
    if (!chosen) return;

    const auto texts = [](const Ref<SceneObject>& row) {
        return row->GetComponentsInChildren<ui::Text>(Inactive::Include);
    };
    for (const Shared<Component>& component : chosen->Components()) {
        if (componentPrefab) {
            const auto row = Instantiate(componentPrefab, {.parent = fieldList});
            if (const auto labels = texts(row); !labels.empty())
                labels[0]->SetText(ui::Literal(std::string(component->GetType().ShortName())));
        }
        // Casting to `void*` gives the address of the whole object, whatever its class. A
        // `Component` pointer can differ from it when the class has several bases, and the fields
        // would then be bound to the wrong place.
        void* self = dynamic_cast<void*>(component.get());
        for (const BoundMember& member : component->GetType().Fields(self)) {
            const MemberInfo& field = *member.info;
            if (!field.header.empty() && headerPrefab) {
                const auto row = Instantiate(headerPrefab, {.parent = fieldList});
                if (const auto labels = texts(row); !labels.empty()) labels[0]->SetText(ui::Literal(field.header));
            }
            const auto row = Instantiate(fieldPrefab, {.parent = fieldList});
            const auto labels = texts(row);
            if (!labels.empty()) labels[0]->SetText(ui::Literal(field.name));
            if (const Ref<ui::Hint> hint = row->GetComponentInChildren<ui::Hint>(Inactive::Include))
                hint->text = ui::Phrase(field.tooltip);
            // A row with a single text gets an empty value reference, which `ShowValues` passes
            // over.
            fieldRows.push_back(
                {Ref<Component>(component.get()), member, labels.size() > 1 ? labels[1] : Ref<ui::Text>()});
        }
        ListCommands(component, self);
    }
}

void InspectorView::ListCommands(const Shared<Component>& component, void* self) {
    if (!operationPrefab) return;
    for (const BoundMember& command : component->GetType().Commands(self)) {
        const auto row = Instantiate(operationPrefab, {.parent = fieldList});
        const auto labels = row->GetComponentsInChildren<ui::Text>(Inactive::Include);
        const Ref<ui::Button> button = row->GetComponentInChildren<ui::Button>(Inactive::Include);
        // An unsuitable prefab is reported once for the component and ends its list, since each
        // further row would be made from the same prefab.
        if (labels.size() < 2 || !button) {
            Log::Error(this, "An operation row needs a button and two texts");
            row->Destroy();
            return;
        }
        labels[0]->SetText(ui::Literal(command.info->name));
        labels[1]->SetText("");
        // The click comes long after this loop, so the handler holds its own copy of the command
        // and references to the component and the text. The text is tested here, the component in
        // `RunCommand`.
        button->OnClick.Subscribe(this, [target = Ref<Component>(component.get()), command, status = labels[1]] {
            if (status) RunCommand(target, command, *status);
        });
    }
}

void InspectorView::ShowValues() {
    // Tests the count before lowering it: once it is set to 8, eight frames return here and the
    // ninth writes the values again.
    if (framesUntilValues-- > 0) return;
    framesUntilValues = framesBetweenValues;
    for (const FieldRow& row : fieldRows) {
        if (!row.component || !row.value) continue;
        const std::string& unit = row.field.info->unit;
        // The unit is added after the value was cut, so it still shows behind a long value.
        std::string text = ui::Literal(unit.empty() ? ValueText(row.field) : ValueText(row.field) + " " + unit);
        if (row.value->GetPhrase().text != text) row.value->SetText(std::move(text));
    }
}

void RunCommand(const Ref<Component>& component, const BoundMember& command, ui::Text& status) {
    std::string shown;
    ui::Role tone = ui::Role::Success;
    try {
        // Thrown inside the `try`, so a missing component is shown and logged like a failed
        // operation, and the command never runs on it.
        if (!component) throw Error("The component is gone");
        shown = command.Run();
        // An operation that returns nothing still leaves a mark, so the user can see that it ran.
        if (shown.empty()) shown = "✓";
    } catch (const std::exception& error) {
        Log::Warning("{} failed: {}", command.info->name, error.what());
        shown = error.what();
        tone = ui::Role::Danger;
    }
    status.SetText(ui::Literal(shown));
    status.color = ui::Ink(tone);
    if (const Ref<ui::Hint> hint = status.Owner().GetComponentInParent<ui::Hint>(Inactive::Include))
        hint->text = ui::Phrase(shown);
}

void EditorLayout::Describe(Type<EditorLayout>& type) {
    type.Field("hierarchy", &EditorLayout::hierarchy);
    type.Field("sceneWindow", &EditorLayout::sceneWindow);
    type.Field("inspector", &EditorLayout::inspector);
    type.Field("hierarchyShare", &EditorLayout::hierarchyShare);
    type.Field("sceneShare", &EditorLayout::sceneShare);
}

// The last part is the remainder, so the three add up to the width. With the default shares, 1600
// gives 200 for the hierarchy, about 1077 of the other 1400 for the scene and about 323 for the
// inspector.
std::array<float, 3> EditorLayout::Split(float width, float hierarchyShare, float sceneShare) {
    const float left = width * hierarchyShare;
    const float scene = (width - left) * sceneShare;
    return {left, scene, width - left - scene};
}

void EditorLayout::OnLateFrame() {
    const Ref<ui::Box> whole = GetComponent<ui::Box>();
    if (!whole) return;
    // The scene window takes whatever the others leave, so their least widths hold on a small screen.
    const auto [left, scene, right] = Split(whole->Size().x, hierarchyShare, sceneShare);
    // Only the two side windows are given a width, and only when it changed, since this runs in
    // every late frame.
    for (const auto& [box, width] : {std::pair{hierarchy, left}, {inspector, right}})
        if (box && box->width != width) box->width = width;
}

}  // namespace engine
