#pragma once

#include "scenarios/electrical/wiring/Wire.h"

namespace engine {
class LineRenderer;
}
namespace Tavorin {
class HighlightController;
class HighlightingEffectConfiguration;
}  // namespace Tavorin

namespace Electrical {

class DifficultyManager;
class ScrewBehaviour;

/// One expected connection of the control box: a pre-attached cable end that goes into `connection1`, and, with
/// `connection2`, a bridge of `cableColor` from the same screw to that terminal. Either terminal may take the end.
struct BedienkastenCableConnection {
    static void Describe(Type<BedienkastenCableConnection>& type);

    /// `wrongPlacedObjects` and `wrongColoredObjects` are filled anew; `missingScrew` is the screw of a terminal
    /// where a wire is still missing, if any.
    bool isConnectionCorrect(std::vector<Ref<SceneObject>>& wrongPlacedObjects, Ref<ScrewBehaviour>& missingScrew,
                             std::vector<Ref<SceneObject>>& wrongColoredObjects) const;

    Ref<SceneObject> correctOneEndedCable;
    Ref<SnapField_Wire> connection1, connection2;
    WireController::WIRECOLOR cableColor = WireController::WIRECOLOR::DarkBlue;
};

/// Checks the control box against the expected list of the chosen difficulty, recolours wrong wires and lights the
/// screws where a wire is missing.
class CorrectCableingStateManagerOneEnded : public Component {
public:
    static void Describe(Type<CorrectCableingStateManagerOneEnded>& type);

    void TestCorrectness();
    void ShowWrongConnections();
    void ShowMissingConnections();
    void resetWrongCables();
    void resetMissingCables();
    /// Easy or hard, by the difficulty now.
    const std::vector<BedienkastenCableConnection>& correctConnections() const;

    Ref<DifficultyManager> _difficultyManager;
    Color wrongCableColor = Color(1, 0, 0, 1), wrongCableColorColor = Color(1, 0.64f, 0, 1);
    Color defaultCableColor = Color(0, 0, 0, 1);
    Shared<Tavorin::HighlightingEffectConfiguration> wrongHighlightConfig;
    std::vector<BedienkastenCableConnection> correctConnectionsEasy, correctConnectionsHard;
    SceneEvent<> everythingCorrect, somethingWrong;

private:
    /// Refuses lists that give a terminal more wires than its fields hold.
    void Validate() override;
    void OnCreate() override;
    void OnStart() override;
    Routine TakeDefaultHighlight();
    void Paint(const Ref<SceneObject>& end, Color color);

    Shared<Tavorin::HighlightingEffectConfiguration> defaultHighlightConfig;
    std::vector<Ref<LineRenderer>> wrongCables;
    std::vector<Ref<Tavorin::HighlightController>> missingCables;
};

}  // namespace Electrical
