#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/renderers/SpriteRenderer.h"
#include "interaction/TagData.h"

namespace Tavorin {

/// A flat button that faces -z: a background sprite on this object and, in front of it, a touch sprite that a hand
/// pushes in. It clicks when the two meet, or under the mouse.
class VRButton : public Component {
public:
    using ButtonClickedEvent = SceneEvent<>;

    static void Describe(Type<VRButton>& type);

    bool IsInteractable() const { return Interactable; }
    void SetIsInteractable(bool value) { InteractabilityChanged(value); }
    bool IsClicked() const { return isClicked; }
    float CurrentButtonHeight() const { return currentButtonHeight; }
    void SetCurrentButtonHeight(float height) {
        currentButtonHeight = Clamp(height, 0, std::max(maxButtonHeight, 0.f));
    }
    /// How much deeper than the button's travel its trigger volume is.
    float MinOverpressDistance() const { return std::max(2 * maxButtonHeight, 0.1f); }

    /// Clicks it: colour, sound and `OnClick`.
    virtual void HandleClick();

    Ref<SpriteRenderer> touchSpriteRenderer;
    bool useSpriteSwap = false;
    Shared<Texture> defaultSprite, clickedSprite;
    float maxButtonHeight = 0.1f;  ///< Metres between the two sprites at rest.
    bool indexFingerOnly = false;
    bool playAudioSource = true;  ///< The one on this object or an ancestor.
    Color defaultColor = Color::white, highlightColor = Color::white;
    Color clickedColor = Color::white, disabledColor = Color::white;
    ButtonClickedEvent OnClick;
    float mouseOverButtonHeightFactor = 0.5f;  ///< Factor of the full travel.

protected:
    void OnCreate() override;
    void OnStart() override { SetupCollider(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override { positionUpdated = false; }
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnMouseDown() override;
    void OnMouseOver() override;
    void OnMouseExit() override;

    virtual bool IsHand(const SceneObject& object) const;
    virtual bool IsIndexFinger(const SceneObject& object) const;
    virtual void SetupCollider();
    virtual void UpdateSpritePosition();
    /// The finger has backed off a tenth of the travel: the click latch re-arms.
    virtual void OnBackedOff();
    void ToDefaultColorAndSprite() { Show(defaultColor, defaultSprite); }
    void ToClickedColorAndSprite() { Show(clickedColor, clickedSprite); }
    void ToHightlighColorAndSprite() { Show(highlightColor, defaultSprite); }
    void ToDisabledColorAndSprite() { Show(disabledColor, defaultSprite); }
    /// Colours the background and, with `useSpriteSwap`, changes the touch sprite.
    virtual void Show(Color color, const Shared<Texture>& sprite);
    /// From the background's plane, in metres; negative behind it.
    virtual float CalculateShortestDistance(Collider& fingerTipColl) const;
    virtual void HandleClick(Collider& fingerColl);
    virtual void ChangeTouchSpritePosition(float distanceFromBG);
    virtual void InteractabilityChanged(bool value);
    virtual Routine SpringBehaviourRoutine();
    virtual bool UIhit() const;

    void MoveTo(float height);
    void ShowHover();
    /// Unless it is springing back already.
    void SpringBack();

    bool Interactable = true;
    bool isClicked = false;
    Ref<SceneObject> touchSpriteTransform;
    Ref<BoxCollider> boxCollider;
    RoutineHandle springBehaviourRoutine;
    bool positionUpdated = false;
    Ref<SpriteRenderer> bgSprite;
    Ref<AudioSource> ownAS;
    std::vector<Ref<Collider>> registeredColliders;

private:
    float currentButtonHeight = 0;  ///< Metres.
};

}  // namespace Tavorin
