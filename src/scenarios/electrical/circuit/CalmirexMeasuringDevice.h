#pragma once

#include "scenarios/electrical/circuit/Conductor.h"
#include "scenarios/electrical/circuit/MeasuringDevice.h"

namespace engine {
class Collider;
}
namespace Tavorin {
class Pressable;
}

namespace ESim {

/// The multifunction installation tester: a rotary switch selects one of ten menus, start runs the measurement
/// after `measuringTime`, i runs the RCD tests, and five context buttons beside the screen change with the menu.
/// The loop model: a probe's path back to its feeding point (the house connection), a fixed resistance from there to
/// the transformer, and an earth electrode at `groundMP`.
class CalmirexMeasuringDevice : public MeasuringDevice {
public:
    enum class Measurements : std::int32_t { RE, RLo, RIso, IN, IF, ZLPE, ZLN, U1, U3, none };

    /// One value field on a menu's screen; 0 is the main reading.
    struct MeasuredValue {
        static void Describe(Type<MeasuredValue>& type);

        Ref<ui::Text> textField;
        std::string notMeasured = "---";
        std::string standardValue;  ///< Shown after a measurement that went wrong.

        void Show(const std::string& text) const;
    };

    struct CalmirexMenu {
        static void Describe(Type<CalmirexMenu>& type);

        Measurements measurement = Measurements::none;
        Ref<SceneObject> measurementScreen, icon;
        std::vector<MeasuredValue> values;
        std::vector<Ref<SceneObject>> helpScreens, submenus;
        std::vector<Ref<ui::Text>> submenuValues;
        std::vector<Ref<SceneObject>> secondaryIcons;
        std::vector<int> enabledContextButtonIndices;
    };

    static void Describe(Type<CalmirexMeasuringDevice>& type);

    /// "50V" to "1000V"; "500V" for any other index.
    static std::string getVoltageByIndex(int selectionIndex);

    void Evaluate() override;
    void displayValue() override;
    void Calibrate(bool calibrated) override;
    std::string getMenuValueByIndex(int menuValueIndex) override;

    /// Loop impedance from `node1` to `mp`; -1 after opening a pop-up, or the negative path of a lead without a
    /// way back to its feeding point.
    float getImpedanceFromMP1ToMeasurePoint(const ENode* mp);
    /// Trips the RCD when the fault current would leave its protected circuit through one of the two nodes.
    bool triggerRCD(const ENode* mp1, const ENode* mp2);
    bool checkVoltageBeforeMeasuring();
    void checkIsolation();
    /// 1 clockwise, -1 counter-clockwise, 0 for a reading with a missing, dead or doubled lead.
    int evaluateAndDisplayPhaseAndVoltageThreePhases();
    void walkingAnimation(bool walk);

    // The controls.
    void SetMeasurement(int measurementIndex);
    void startButton();
    void escButton();
    void helpButton();
    void iButton();
    void contextButton0();
    void contextButton1();
    void contextButton2();
    void contextButton3();
    void contextButton4();
    void SetIsoTestVoltage(int index);
    void SetIsSchukoPlugged(bool plugged);

    const CalmirexMenu& activeMenu() const { return *menus[static_cast<std::size_t>(active)]; }
    Measurements activeMeasurementMenu() const { return activeMenu().measurement; }
    bool switchedOn() const { return switchedOn_; }
    bool isInSubmenu() const { return isInSubmenu_; }
    bool isRCDTestReady() const { return isRCDTestReady_; }
    int voltageIndex() const { return voltageIndex_; }
    bool IsPopUpShowing(int index) const;

    Ref<SceneObject> screen;
    Ref<RCD> rcd;
    Ref<SceneObject> probeL3;
    float measuringTime = 1;  ///< Seconds from start to result.
    Ref<SceneObject> walkingIcon, standingIcon;
    std::vector<Ref<SceneObject>> popUps;
    Ref<SceneObject> popUpBackground;
    std::vector<Ref<SceneObject>> subMenuMarkers;
    Ref<ENode> groundMP;
    float conductorResistanceToTrafo = 0.4f;  ///< Ohms from the house connection to the transformer.
    float groundResistanceToTrafo = 2.5f;     ///< Ohms from `groundMP` through the earth to the transformer.
    std::vector<Ref<Collider>> contextButtonColliders;
    float buttonCooldown = 0.2f;  ///< Seconds.
    CalmirexMenu rE, rLo, rIso, iN, iF, zLN, zLPE, u1, u3, none;
    float ik = 0, uz = 0;  ///< Amperes of short-circuit current, and volts.

private:
    void OnCreate() override;
    void OnStart() override;

    /// False while a press is locked out; otherwise starts the lock-out.
    bool AcceptPress();
    float PathToFeed(const ENode* node) const;
    Routine measuringCoroutine();
    Routine testRCD();
    void closeEverything();
    void closeHelpScreens();
    void openPopUp(int popUpIndex);
    void closeAllPopUps();
    void closeAllSubmenus();
    void disableAndUnsubAllContextButtons();
    void enableContextButton(int index, bool enable);
    void ShowMarker(int index, bool shown);
    void ShowTestVoltage();
    void EnableListedContextButtons();

    std::array<CalmirexMenu*, 10> menus{};
    int active = 0;
    std::vector<Ref<Tavorin::Pressable>> contextSimplePressables;
    int helpScreenIndex = 0;
    int rISOsubMenuSelectionIndex = 4;
    int voltageIndex_ = 4;  ///< "500V".
    bool switchedOn_ = false, isInSubmenu_ = false, isRCDTestReady_ = false, isSchukoPlugged = false;
    bool waitForStart = true, isInCooldown = false;
    bool liveCircuit = false;  ///< The last measurement that needs a dead circuit found a voltage.
    bool failedStep = false;   ///< An impedance step of the earth measurement failed.
};

}  // namespace ESim
