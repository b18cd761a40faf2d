#pragma once

#include "engine/render/renderers/SpriteRenderer.h"
#include "engine/ui/graphics/Text.h"
#include "rooms/Prelude.h"

namespace Orvane::Common {

/// The application's timed message, in front of the user's eyes.
class InfoPopup : public Component {
public:
    static void Describe(Type<InfoPopup>& type);

    /// `ShowText` on the scene's popup, if there is one.
    static void Announce(std::string text, float duration);
    /// The message in the user's language when the table "Messages" has it, and otherwise as it stands. It follows a
    /// change of language while it is shown.
    static ui::Phrase Localized(std::string text);
    /// A name or description that our own content gives, such as a room's: in the user's language where the table
    /// "Messages" has it, else literally as it came.
    static ui::Phrase LocalizedName(const std::string& text);

    /// Replaces the message at once. An empty text or no `duration` (seconds) hides it. What is left of the time when
    /// the room changes is served by the next scene's popup.
    void ShowText(std::string text, float duration);
    void Hide();
    void MinimizeBackgroundSize() {
        if (backgroundRenderer) backgroundRenderer->size.y = 0;
    }
    void ChangeBackgroundSizeToRequired();

    Ref<SceneObject> root;
    Ref<ui::Text> lable;
    Ref<SpriteRenderer> backgroundRenderer;
    float textYBorder = 0.03f;

private:
    struct Message {
        std::string text;
        double until = 0;  ///< Seconds.
    };
    static inline const Static<Message> showing;

    void OnEnable() override;
    Routine Display(float duration);

    RoutineHandle displayRoutine;
};

}  // namespace Orvane::Common
