#pragma once

#include "engine/ui/graphics/Image.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Toggle.h"
#include "training/story/Story.h"

namespace StoryEvaluationSystem {

/// The icon of an achievement's state, in every frame, beside its name.
class AchievementDisplay : public Component {
public:
    static void Describe(Type<AchievementDisplay>& type);

    Shared<Achievement> achievement;
    Ref<ui::Text> label;
    ui::Sprite iconBlank, iconGreen, iconYellow, iconRed;
    /// The icons are drawn in these.
    Color tintBlank = Color::FromBytes(150, 150, 150), tintGreen = Color::FromBytes(52, 199, 89),
          tintYellow = Color::FromBytes(255, 204, 0), tintRed = Color::FromBytes(255, 69, 58);

protected:
    void OnStart() override;
    void OnFrame() override;
    void Show(ui::Image& shown) const;

    Ref<ui::Image> image;
};

/// The same with the achievement's message.
class VRAchievementDisplay : public AchievementDisplay {
public:
    static void Describe(Type<VRAchievementDisplay>& type);

    Ref<ui::Text> description;

private:
    void OnFrame() override;

    std::string shownMessage;
};

/// A results screen: it grades the achievements as it starts.
class AchievementMenuController : public Component {
public:
    static void Describe(Type<AchievementMenuController>& type);

    // Scenes; nothing reads them.
    std::string mainMenuSceneName, restartSceneName;

private:
    void OnStart() override;
};

/// The names of the logged events, one a line.
class ShowEventLog : public Component {
public:
    static void Describe(Type<ShowEventLog>& type);

private:
    void OnStart() override;
    void Refresh();

    Ref<ui::Text> text;
};

/// A toggle that shows a story state.
class ShowStateAsUIToggle : public Component {
public:
    static void Describe(Type<ShowStateAsUIToggle>& type);

    Shared<StoryState> state;

private:
    void OnFrame() override;
};

class Stopwatch : public Component {
public:
    static void Describe(Type<Stopwatch>& type);

    void StartStopwatch() { startTime = Time::Now(); }
    double ElapsedTime() const { return Time::Now() - startTime; }

    double startTime = 0;  ///< Seconds.
};

/// Starts the scene's stopwatch.
class StopwatchStarter : public Component {
public:
    static void Describe(Type<StopwatchStarter>& type);

    void StartStopwatch();

    bool invokeAtStart = true;

private:
    void OnStart() override {
        if (invokeAtStart) StartStopwatch();
    }
};

/// The stopwatch's time as it starts, as "{0}min {1}sec"; it is not refreshed.
class StopwatchDisplay : public Component {
public:
    static void Describe(Type<StopwatchDisplay>& type);

    static std::string Format(double elapsed);

private:
    void OnStart() override;
};

}  // namespace StoryEvaluationSystem
