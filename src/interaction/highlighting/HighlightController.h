#pragma once

#include "interaction/grab/Grabbable.h"
#include "interaction/highlighting/Highlighting.h"

namespace Tavorin {

/// Outlines or tints its object while that is grabbed, else hovered, else marked. Disabling it clears the mark.
class HighlightController : public Component {
public:
    static void Describe(Type<HighlightController>& type);

    void MarkObject() { SetMarked(true); }
    void UnmarkObject() { SetMarked(false); }
    bool IsMarked() const { return isMarked; }

    Ref<Tavorin::Interactable> Interactable() const { return interactable; }
    /// Also sets the grabbable, if it is one.
    void SetInteractable(Ref<Tavorin::Interactable> value);
    Ref<Tavorin::Grabbable> Grabbable() const { return grabbable; }
    void SetGrabbable(Ref<Tavorin::Grabbable> value);

    Shared<HighlightingEffectConfiguration> config;
    std::vector<Ref<Renderer>> highlightedMeshes;  ///< By default all on and below this object.

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetListening(bool listen);
    void SetMarked(bool value);
    const EffectCase* CurrentCase() const;
    void UpdateEffect();
    void ClearEffect();
    void ShowOutline(const OutlineConfig& outlineConfig);
    void ShowTint(const HighlightConfig& highlightConfig);

    Ref<Highlighting> highlighting;
    bool isMarked = false;
    Ref<Tavorin::Interactable> interactable;
    Ref<Tavorin::Grabbable> grabbable;
};

}  // namespace Tavorin
