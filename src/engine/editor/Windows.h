#pragma once

#include "engine/editor/Editor.h"
#include "engine/scene/content/Template.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/layout/Box.h"

namespace engine {

/// One row of the hierarchy: the object it shows.
class HierarchyItem : public Component {
public:
    static void Describe(Type<HierarchyItem>& type);
    /// Selects the object alone.
    void Choose();

    Ref<ExposeToEditor> data;
    Ref<ui::Text> label;
    Ref<ui::Image> background;
};

/// The list of the objects that the editor shows, one row each; a click on a row selects its object.
class HierarchyView : public Component {
public:
    static void Describe(Type<HierarchyView>& type);

    /// Rebuilds the rows.
    void Refresh();
    const std::vector<Ref<HierarchyItem>>& Rows() const { return rows; }

    Shared<Template> rowPrefab;  ///< With a `HierarchyItem`.
    Ref<SceneObject> content;    ///< Where the rows go; by default its own object.
    Ref<SceneObject> emptyNote;  ///< Shown while there are no rows.
    bool allowDragging = true;   ///< Whether rows may be dragged to give objects another parent.

private:
    void OnStart() override;
    void ShowSelection();

    std::vector<Ref<HierarchyItem>> rows;
    Ref<RuntimeEditor> editor;
};

/// Swatches that raise `OnColorChanged` with the colour clicked.
class ColorPicker : public Component {
public:
    static void Describe(Type<ColorPicker>& type);
    void Pick(Color color);

    std::vector<Color> colors;
    Shared<Template> swatchPrefab;  ///< A button with an image.
    SceneEvent<Color> OnColorChanged;

private:
    void OnStart() override;
};

/// What is selected: its name and where it stands.
class InspectorView : public Component {
public:
    static void Describe(Type<InspectorView>& type);

    Ref<ui::Text> title, position, rotation, scale;
    Ref<SceneObject> emptyNote, details;
    /// Where the components of the selected object are listed: for each, a row from `componentPrefab` with its
    /// type's name; for each of its fields, a row from `headerPrefab` where the field opens a group, and a row from
    /// `fieldPrefab` with the field's name and value (its first two texts) whose `ui::Hint` is the field's tooltip.
    /// Without a list or a field row, nothing is listed.
    Ref<SceneObject> fieldList;
    Shared<Template> componentPrefab, headerPrefab, fieldPrefab;
    /// After a component's fields, a row for each of its operations that take no argument: a `ui::Button` that runs
    /// it, labelled by the row's first text with the operation's name. The second text then shows what the operation
    /// returned (a check mark for nothing) or, in the theme's danger colour, why it failed. Without it, no operation
    /// is listed.
    Shared<Template> operationPrefab;

private:
    struct FieldRow {
        Ref<Component> component;  ///< Keeps `field` from being read once the component is gone.
        BoundMember field;
        Ref<ui::Text> value;
    };

    void OnStart() override;
    void OnLateFrame() override;
    void ListFields(const Ref<SceneObject>& chosen);
    void ListCommands(const Shared<Component>& component, void* self);
    void ShowValues();

    Ref<RuntimeEditor> editor;
    Ref<SceneObject> listed;
    std::size_t listedComponents = 0;
    int framesUntilValues = 0;  ///< Values are written out a few times a second, since a field may hold a long list.
    std::vector<FieldRow> fieldRows;
};

/// Runs an operation of a component from the inspector and shows the outcome in `status`, which keeps the whole text
/// as its hint. What the operation throws ends there: it is shown and logged, and the editor goes on.
void RunCommand(const Ref<Component>& component, const BoundMember& command, ui::Text& status);

/// Arranges the editor's windows across the screen: the hierarchy takes a share of the width on the left, the scene
/// window a share of the rest, and the inspector what remains on the right.
class EditorLayout : public Component {
public:
    static void Describe(Type<EditorLayout>& type);

    /// The window sizes for a screen of that width, in canvas units.
    static std::array<float, 3> Split(float width, float hierarchyShare, float sceneShare);

    Ref<ui::Box> hierarchy, sceneWindow, inspector;
    float hierarchyShare = 0.125f, sceneShare = 0.7692308f;  ///< Factors of the window's width.

private:
    void OnLateFrame() override;
};

}  // namespace engine
