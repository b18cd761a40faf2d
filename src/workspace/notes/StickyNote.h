#pragma once

#include "engine/core/records/WorkspaceSnapshot.h"
#include "engine/net/NetworkComponent.h"
#include "engine/render/Renderer.h"
#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/TextField.h"
#include "interaction/Interactable.h"
#include "workspace/Prelude.h"

namespace Quendral::Orvane {

/// A card with a text in one of four colours and three sizes, equal for all peers.
class StickyNote : public NetworkComponent {
public:
    using Size = StickyNoteProperties::Size;

    static void Describe(Type<StickyNote>& type);

    static constexpr const char* placeholder = "Inhalt der Notiz";

    /// Opens the text field on the note; ending the edit writes the text.
    void EditNote();
    /// Writes the text for everybody. An empty one is stored, but never shown.
    Task<> OnConfirmEditNote(std::string text);
    Task<> OnSetColor(int colorEnumIndex);
    /// A value that is no size is ignored.
    Task<> OnSetSize(int sizeValue);

    void OnDeleteButtonHold();
    void OnDeleteButtonReleased();
    Task<> ConfirmDeletion();
    void DeleteWithController() { ConfirmDeletion(); }

    void ToggleColorChangeButtons(bool state);
    void ToggleSizeChangeButtons(bool state);
    void ShowButtons() { SetButtonsShown(true); }
    void HideButtons() { SetButtonsShown(false); }
    void SetButtonState() { SetButtonsShown(controllerHovers || pointerHovers); }
    void OnPointerEnter();
    void OnPointerExit();

    // Local only: what the note shows.
    void SetColor(Color value);
    void SetSize(Size value);
    void ChangeText(const std::string& noteContent);
    /// Applies the local colour and size, after the networked ones were written.
    void Restore();
    /// The text on the note now.
    std::string ShownText() const;

    Networked<FixedText<512>> noteText;
    Networked<Color> noteColor;
    Networked<std::uint32_t> noteSize;

    static constexpr Color yellow{1, 235 / 255.f, 4 / 255.f, 1};
    Color color = yellow;
    Size size = Size::small;

    Ref<SceneObject> noteObjectParent;
    Ref<Renderer> noteMesh;
    Ref<ui::Text> textObject;
    Ref<ui::TextField> editField;  ///< Shown while the text is edited.
    Ref<ui::Image> colorSwapIcon;
    Ref<SceneObject> colorButtonParent, sizeButtonParent, actionButtons, actionContent;
    /// The colour buttons' images, in the order of `StickyNoteProperties::ColorSelection`.
    std::vector<Ref<ui::Image>> colors;
    /// One local scale for each size.
    std::vector<Vec3> scales{{0.15f, 0.15f, 0.15f}, {0.22f, 0.22f, 0.22f}, {0.3f, 0.3f, 0.3f}};
    Ref<ui::Image> deleteProgress;
    float deleteTimer = 2;  ///< Seconds the delete button must be held.

private:
    void OnCreate() override;
    void OnStart() override;

    void NoteTextChanged();
    void NoteColorChanged();
    void NoteSizeChanged();
    void SetButtonsShown(bool shown);
    Routine DeleteRoutine();

    Ref<Tavorin::Interactable> grabbable;
    bool controllerHovers = false, pointerHovers = false;
    RoutineHandle deleting;
};

}  // namespace Quendral::Orvane
