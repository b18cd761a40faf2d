#pragma once

#include "engine/editor/Windows.h"
#include "workspace/Prelude.h"

// The workspace's touches to the run-time editor's panels: colour, layout, scale, the library button.

namespace Orvane {

/// Takes the colour picked in the editor to the selected object.
class OrvaneColorLivePreview : public Component {
public:
    static void Describe(Type<OrvaneColorLivePreview>& type);
    /// Pure white changes nothing.
    void OnColorChanged(Color color);
};

/// Rows of the editor's hierarchy cannot be dragged while this is enabled.
class OrvaneEditmodeStopDragDrop : public Component {
public:
    static void Describe(Type<OrvaneEditmodeStopDragDrop>& type);
    Ref<HierarchyView> hierarchy;

private:
    void OnEnable() override;
};

class UIScaleOverride : public Component {
public:
    static void Describe(Type<UIScaleOverride>& type);
    void OnEditorExist();
    float Scale = 2;  ///< Factor.

private:
    void OnStart() override { OnEditorExist(); }
};

/// Leaves edit mode and opens the media library.
class OpenLibraryButtonHandler : public Component {
public:
    static void Describe(Type<OpenLibraryButtonHandler>& type);
    void OpenLibrary();

    Ref<SceneObject> library;  ///< The panel to show; without one, the media centre of the main menu.
};

/// Marks the edit-mode toolbar.
class EditModeToolbar : public Component {
public:
    static void Describe(Type<EditModeToolbar>&) {}
};

/// The shares of the editor's windows: the hierarchy an eighth on the left, the inspector on the right.
class OrvaneEditmodeLayout : public Component {
public:
    static void Describe(Type<OrvaneEditmodeLayout>& type);
    std::vector<Ref<SceneObject>> hidden;  ///< Parts of the editor that the workspace does without.

private:
    void OnStart() override;
};

}  // namespace Orvane
