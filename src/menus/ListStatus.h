#pragma once

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "menus/Prelude.h"

namespace Orvane {

/// Stands in a list while it has no rows to show: it says that the list loads, is empty, or could not be fetched.
class ListStatus : public Component {
public:
    enum class State { Hidden, Loading, Empty, Failed };

    static void Describe(Type<ListStatus>& type);

    void Show(State state);
    State Shown() const { return shown; }

    Ref<ui::Text> label;
    Ref<ui::Image> icon;
    ui::Phrase loadingText = ui::Phrase::Translated("Wird geladen...", "Loading...");
    ui::Phrase emptyText = ui::Phrase::Translated("Noch nichts hier", "Nothing here yet");
    ui::Phrase failedText = ui::Phrase::Translated("Konnte nicht geladen werden", "Could not be loaded");

private:
    void OnCreate() override { Show(State::Hidden); }

    State shown = State::Hidden;
};

/// Says so in its list status when the organisation offers no rooms.
class ContentListStatus : public Component {
public:
    static void Describe(Type<ContentListStatus>& type);

    Ref<ListStatus> status;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Follow();
};

}  // namespace Orvane
