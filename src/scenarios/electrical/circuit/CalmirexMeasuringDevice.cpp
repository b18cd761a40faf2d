/*
 * Runs the menus, buttons and readings of a simulated measuring instrument. `SetMeasurement` picks
 * one of ten menus, and most other methods then work on that active menu. The start button runs
 * `measuringCoroutine`, which waits and calls `Evaluate`; that leaves its result in
 * `measuredValue` and a few flags, and `displayValue` turns them into text. A negative
 * `measuredValue` generally means that there is no reading. Pop-ups, help pages and submenus lie
 * over the measurement screen, and `closeEverything` returns to it.
 */
#include "scenarios/electrical/circuit/CalmirexMeasuringDevice.h"

#include "engine/physics/Collider.h"
#include "interaction/buttons/Pressable.h"

namespace ESim {
namespace {

using Measurements = CalmirexMeasuringDevice::Measurements;

// Tolerates an unset reference, so optional icons, screens and probes need no check at the call.
void Show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Returns null for an index outside the list. The element found may itself be an unset reference,
// which is why callers holding a list of references test twice.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < std::ssize(list) ? &list[static_cast<std::size_t>(index)] : nullptr;
}

void ShowAt(const std::vector<Ref<SceneObject>>& list, int index, bool shown) {
    if (const auto* object = At(list, index)) Show(*object, shown);
}

}  // namespace

void CalmirexMeasuringDevice::MeasuredValue::Describe(Type<MeasuredValue>& type) {
    type.Field("textField", &MeasuredValue::textField);
    type.Field("notMeasured", &MeasuredValue::notMeasured);
    type.Field("standardValue", &MeasuredValue::standardValue);
}

void CalmirexMeasuringDevice::MeasuredValue::Show(const std::string& text) const {
    if (textField) textField->SetText(text);
}

// The code branches on `measurement`, not on which member a menu is, so the two must agree:
// `SetMeasurement(2)` selects `rIso`, but its insulation handling runs only if that menu's
// `measurement` is `RIso`.
void CalmirexMeasuringDevice::CalmirexMenu::Describe(Type<CalmirexMenu>& type) {
    type.Field("measurement", &CalmirexMenu::measurement);
    type.Field("measurementScreen", &CalmirexMenu::measurementScreen);
    type.Field("icon", &CalmirexMenu::icon);
    type.Field("values", &CalmirexMenu::values);
    type.Field("helpScreens", &CalmirexMenu::helpScreens);
    type.Field("submenus", &CalmirexMenu::submenus);
    type.Field("submenuValues", &CalmirexMenu::submenuValues);
    type.Field("secondaryIcons", &CalmirexMenu::secondaryIcons);
    type.Field("enabledContextButtonIndices", &CalmirexMenu::enabledContextButtonIndices);
}

// `groundMP` is required because the impedance and insulation steps dereference it without a test.
// `rcd` may stay unset; the residual-current steps then find nothing to trip.
void CalmirexMeasuringDevice::Describe(Type<CalmirexMeasuringDevice>& type) {
    type.Base<MeasuringDevice>();
    type.Field("screen", &CalmirexMeasuringDevice::screen).Required();
    type.Field("rcd", &CalmirexMeasuringDevice::rcd);
    type.Field("probeL3", &CalmirexMeasuringDevice::probeL3);
    type.Field("measuringTime", &CalmirexMeasuringDevice::measuringTime);
    type.Field("walkingIcon", &CalmirexMeasuringDevice::walkingIcon);
    type.Field("standingIcon", &CalmirexMeasuringDevice::standingIcon);
    type.Field("popUps", &CalmirexMeasuringDevice::popUps);
    type.Field("popUpBackground", &CalmirexMeasuringDevice::popUpBackground);
    type.Field("subMenuMarkers", &CalmirexMeasuringDevice::subMenuMarkers);
    type.Field("groundMP", &CalmirexMeasuringDevice::groundMP).Required();
    type.Field("conductorResistanceToTrafo", &CalmirexMeasuringDevice::conductorResistanceToTrafo);
    type.Field("groundResistanceToTrafo", &CalmirexMeasuringDevice::groundResistanceToTrafo);
    type.Field("contextButtonColliders", &CalmirexMeasuringDevice::contextButtonColliders);
    type.Field("buttonCooldown", &CalmirexMeasuringDevice::buttonCooldown);
    type.Field("rE", &CalmirexMeasuringDevice::rE);
    type.Field("rLo", &CalmirexMeasuringDevice::rLo);
    type.Field("rIso", &CalmirexMeasuringDevice::rIso);
    type.Field("iN", &CalmirexMeasuringDevice::iN);
    type.Field("iF", &CalmirexMeasuringDevice::iF);
    type.Field("zLN", &CalmirexMeasuringDevice::zLN);
    type.Field("zLPE", &CalmirexMeasuringDevice::zLPE);
    type.Field("u1", &CalmirexMeasuringDevice::u1);
    type.Field("u3", &CalmirexMeasuringDevice::u3);
    type.Field("none", &CalmirexMeasuringDevice::none);
    type.Operation("SetMeasurement", &CalmirexMeasuringDevice::SetMeasurement);
    type.Operation("startButton", &CalmirexMeasuringDevice::startButton);
    type.Operation("escButton", &CalmirexMeasuringDevice::escButton);
    type.Operation("helpButton", &CalmirexMeasuringDevice::helpButton);
    type.Operation("iButton", &CalmirexMeasuringDevice::iButton);
    type.Operation("contextButton0", &CalmirexMeasuringDevice::contextButton0);
    type.Operation("contextButton1", &CalmirexMeasuringDevice::contextButton1);
    type.Operation("contextButton2", &CalmirexMeasuringDevice::contextButton2);
    type.Operation("contextButton3", &CalmirexMeasuringDevice::contextButton3);
    type.Operation("contextButton4", &CalmirexMeasuringDevice::contextButton4);
    type.Operation("SetIsoTestVoltage", &CalmirexMeasuringDevice::SetIsoTestVoltage);
    type.Operation("SetIsSchukoPlugged", &CalmirexMeasuringDevice::SetIsSchukoPlugged);
}

// An index outside the table falls back on "500V"; index 2 gives "250V", while 6 or -1 gives the
// fallback.
std::string CalmirexMeasuringDevice::getVoltageByIndex(int selectionIndex) {
    static constexpr std::array<const char*, 6> texts{"50V", "100V", "250V", "325V", "500V", "1000V"};
    return selectionIndex >= 0 && selectionIndex < std::ssize(texts) ? texts[static_cast<std::size_t>(selectionIndex)]
                                                                     : "500V";
}

void CalmirexMeasuringDevice::OnCreate() {
    // The order is fixed: `SetMeasurement` stores positions in this list, so moving an entry would
    // open the wrong menu.
    menus = {&rE, &rLo, &rIso, &iN, &iF, &zLN, &zLPE, &u1, &u3, &none};
    active = 0;
    for (const Ref<Collider>& collider : contextButtonColliders) {
        // A missing collider adds a null entry instead of being skipped, which keeps this list
        // index for index with `contextButtonColliders`.
        contextSimplePressables.push_back(collider ? collider->Owner().GetComponent<Tavorin::Pressable>() : nullptr);
    }
    // Must follow the setup of the menus, since `Calibrate` asks for the active one.
    Calibrate(false);
}

void CalmirexMeasuringDevice::OnStart() {
    MeasuringDevice::OnStart();
    // Cleared before `SetMeasurement`, because `enableContextButton` ignores calls while it is set
    // and the first menu would start without its buttons.
    waitForStart = false;
    SetMeasurement(1);
}

bool CalmirexMeasuringDevice::IsPopUpShowing(int index) const {
    const auto* popUp = At(popUps, index);
    return popUp && *popUp && (*popUp)->ActiveSelf();
}

// Resistance from a node to its own distribution node, or -1 without a node. Callers treat a
// negative result as a failed path.
float CalmirexMeasuringDevice::PathToFeed(const ENode* node) const {
    return node ? node->GetResistanceToNode(node->distributionNode.Get()) : -1;
}

// Adds up the loop from the first probe through the feed and transformer to `mp`, in ohms, or
// returns a negative value if a step fails. Refusals open a pop-up: 1 or 2 for a first probe
// without voltage, 3 for an unusable second point, and 1 again when the measurement trips the RCD.
float CalmirexMeasuringDevice::getImpedanceFromMP1ToMeasurePoint(const ENode* mp) {
    const auto live = [](const ENode* node) { return node && node->voltagePotential() != 0; };
    if (!node1 || node1->voltagePotential() == 0) {
        // Pop-up 2 is for a live second point opposite a dead first one, as with swapped probes;
        // if neither is live, pop-up 1 appears.
        openPopUp(mp && live(mp) ? 2 : 1);
        return -1;
    }
    if (!mp || mp->phase() == ENode::Phase::None || mp->phase() == node1->phase()) {
        openPopUp(3);
        return -1;
    }
    // Comes after the checks on both points because it has a side effect: it can switch the RCD
    // off.
    if (triggerRCD(node1.Get(), mp)) {
        openPopUp(1);
        return -1;
    }
    const std::string& from = node1->Owner().Name();
    const float rc = conductorResistanceToTrafo, rt = groundResistanceToTrafo;
    float z = PathToFeed(node1.Get());
    Log::Info(this, "Impedance {} -> HAK: {}", from, ToText(z));
    // Tested before the transformer's share is added. With `rc` at 2, a failed path of -1 would
    // become 1 and pass for a reading.
    if (z < 0) return z;
    z += rc;
    Log::Info(this, "Impedance {} -> HAK -> trafo: {}", from, ToText(z));
    const bool earthed = groundMP->phase() == ENode::Phase::ground;
    const float rg = PathToFeed(groundMP.Get());
    if (mp == groundMP.Get()) {
        // Unless the ground point is earthed, the current divides between the ground resistance
        // and the way back over the conductor, so the two are combined in parallel. With rg = 1,
        // rc = 1 and rt = 2, the share is (1 + 1) * 2 / 4 = 1.
        z += earthed ? rt : (rg + rc) * rt / (rg + rc + rt);
        Log::Info(this, "Impedance {} -> HAK -> trafo -> ground: {}", from, ToText(z));
    } else {
        if (mp->phase() == ENode::Phase::NPE && !earthed) {
            // The same division seen from an NPE point: the conductor lies parallel to the path
            // over ground. With rg = 1, rc = 1 and rt = 2 this gives 3 * 1 / 4 = 0.75, to which
            // the path from the feed to `mp` is added.
            z += (rg + rt) * rc / (rg + rt + rc) + PathToFeed(mp);
        } else {
            // A plain metal return. With 0.4 from the first probe to the feed, 0.3 from `mp` and
            // rc = 0.1, the loop is 0.4 + 0.1 + 0.3 + 0.1 = 0.9.
            z += PathToFeed(mp) + rc;
        }
        Log::Info(this, "Impedance {} -> HAK -> trafo -> HAK -> {}: {}", from, mp->Owner().Name(), ToText(z));
    }
    return z;
}

// Trips when exactly one of the two points lies in the RCD's circuit, since current then leaves
// the circuit without returning through it. Two points on the same side leave it alone, as does an
// RCD that is unset or already off.
bool CalmirexMeasuringDevice::triggerRCD(const ENode* mp1, const ENode* mp2) {
    if (!rcd || !rcd->isSwitchedOn) return false;
    if (rcd->checkRCDCircuitForMeasurePoint(mp1) == rcd->checkRCDCircuitForMeasurePoint(mp2)) return false;
    rcd->flipRCDSwitch(false);
    return true;
}

// Gatekeeper of the two RCD tests. Success sets `isRCDTestReady_`, on which `testRCD` waits;
// failure clears it and opens pop-up 1.
bool CalmirexMeasuringDevice::checkVoltageBeforeMeasuring() {
    measuredValue = -1;
    if (!evaluatePhaseAndVoltage(node1.Get(), node2.Get())) {
        isRCDTestReady_ = false;
        openPopUp(1);
        return false;
    }
    // The voltage check writes its own result to `measuredValue`. Resetting it keeps that voltage
    // from being taken for an RCD reading.
    measuredValue = -1;
    isRCDTestReady_ = true;
    closeAllPopUps();
    return true;
}

// Without an earthed ground point this is an ordinary resistance measurement. With one, the pair
// of ground point and NPE node, in either order, reads the path to the feed plus both transformer
// resistances; for other pairs `measuredValue` is left unchanged.
void CalmirexMeasuringDevice::checkIsolation() {
    if (groundMP->phase() != ENode::Phase::ground) {
        evaluateResistance(false);
        return;
    }
    const auto npe = [](const Ref<ENode>& node) { return node && node->phase() == ENode::Phase::NPE; };
    const ENode* other = node1 == groundMP && npe(node2)   ? node2.Get()
                         : node2 == groundMP && npe(node1) ? node1.Get()
                                                           : nullptr;
    if (other) measuredValue = PathToFeed(other) + groundResistanceToTrafo + conductorResistanceToTrafo;
}

// Takes one reading for the active menu from the nodes under the probes, then displays it. The two
// flags are cleared first because `displayValue` uses them to tell a live circuit or a failed step
// from a normal result.
void CalmirexMeasuringDevice::Evaluate() {
    liveCircuit = false;
    failedStep = false;
    switch (activeMenu().measurement) {
    case Measurements::RE:
        if (node3 && node3->voltagePotential() > 0) {
            openPopUp(4);
        } else {
            const float z2 = getImpedanceFromMP1ToMeasurePoint(node2.Get());
            const float z3 = getImpedanceFromMP1ToMeasurePoint(node3.Get());
            // A failed step gives -1, which must not pass for a reading.
            failedStep = z2 < 0 || z3 < 0;
            // With z2 = 2 and z3 = 1 the result is 1.5. It can fall below zero without a failure,
            // so `failedStep` and not the sign tells `displayValue` which case it has.
            measuredValue = failedStep ? -1 : z2 - 0.5f * z3;
        }
        break;
    case Measurements::RLo:
        // A voltage between the probes rules out a resistance reading, so the step ends in pop-up
        // 4 before the RCD or the resistance is touched.
        if (evaluatePhaseAndVoltage(node1.Get(), node2.Get())) {
            liveCircuit = true;
            openPopUp(4);
        } else {
            triggerRCD(node1.Get(), node2.Get());
            evaluateResistance(isCalibrated());
        }
        break;
    case Measurements::RIso:
        if (evaluatePhaseAndVoltage(node1.Get(), node2.Get())) {
            liveCircuit = true;
            openPopUp(4);
        } else {
            checkIsolation();
        }
        break;
    case Measurements::IN:
    case Measurements::IF: checkVoltageBeforeMeasuring(); break;
    case Measurements::ZLPE: {
        evaluatePhaseAndVoltage(node1.Get(), node2.Get());
        // The voltage must be saved and measured first: the next step overwrites `measuredValue`
        // and may trip the RCD.
        uz = measuredValue;
        measuredValue = getImpedanceFromMP1ToMeasurePoint(node2.Get());
        // The factor 1.5 lowers the current: 230 V over 2 ohms gives 230 / 3, about 76.7. A failed
        // impedance makes this negative, and `displayValue` then leaves it off the screen.
        ik = uz / (measuredValue * 1.5f);
        break;
    }
    case Measurements::U1: evaluatePhaseAndVoltage(node1.Get(), node2.Get()); break;
    case Measurements::U3: evaluateAndDisplayPhaseAndVoltageThreePhases(); break;
    case Measurements::ZLN:
    case Measurements::none: break;
    }
    displayValue();
}

// Writes standard texts first, then the main value in field 0, then whatever extra fields the mode
// has. A negative value leaves the standard text in place.
void CalmirexMeasuringDevice::displayValue() {
    formatMeasuredValueToString();
    const CalmirexMenu& menu = activeMenu();
    const auto value = [&](int index) { return At(menu.values, index); };
    const auto show = [&](int index, const std::string& text) {
        if (const auto* field = value(index)) field->Show(text);
    };
    // The three-phase step has already filled its fields, and a reset here would wipe them.
    if (menu.measurement != Measurements::U3) {
        for (const MeasuredValue& field : menu.values) field.Show(field.standardValue);
        if (const auto* main = value(0)) main->Show(measuredValue < 0 ? main->standardValue : formattedMeasuredValue);
    }
    switch (menu.measurement) {
    case Measurements::RE:
        // A negative result with no failed step is a real one and is shown by its size: z2 = 1 and
        // z3 = 3 give 1 - 1.5 = -0.5, displayed as 0.5.
        if (measuredValue < 0 && !failedStep) {
            measuredValue = std::abs(measuredValue);
            formatMeasuredValueToString();
            show(0, formattedMeasuredValue);
        }
        break;
    case Measurements::RLo: show(1, isCalibrated() ? PlainFloatText(inherentResistance) : "0.00"); break;
    case Measurements::RIso:
        // With a voltage on the circuit the reading is that voltage, not an insulation fault.
        if (measuredValue >= 0 && !liveCircuit) {
            if (const auto* second = value(1)) show(2, second->standardValue);
            show(0, "< 1k");
        }
        ShowTestVoltage();
        break;
    case Measurements::IN:
        // Three states share this field: voltage checked but test still to run, test without a
        // trip, and a trip with its value. The ready flag therefore has to be looked at before the
        // value.
        if (isRCDTestReady_) {
            if (const auto* main = value(0)) main->Show(main->notMeasured);
        } else if (measuredValue < 0) {
            if (const auto* main = value(0)) {
                main->Show(main->standardValue + " m");
                formattedMeasuredValue = main->standardValue;
            }
            return;
        } else {
            show(0, "        " + formattedMeasuredValue + " m");
            // Leaves early so that the line at the end doesn't copy the padded text and its unit
            // back into `formattedMeasuredValue`, which keeps the bare number.
            return;
        }
        break;
    case Measurements::IF:
        if (isRCDTestReady_) {
            if (const auto* main = value(0)) main->Show(main->notMeasured);
        }
        break;
    case Measurements::ZLPE:
    case Measurements::ZLN:
        // Zero is excluded as well, because the current was divided by this impedance.
        if (measuredValue > 0) {
            show(1, FormatRoundedHalfEven(ik, roundToDigits));
            show(3, FormatRoundedHalfEven(uz, roundToDigits));
        }
        break;
    case Measurements::U1:
        if (measuredValue > 0) show(1, "50.0");
        break;
    case Measurements::U3:
    case Measurements::none: break;
    }
    // Takes over what the main field really shows, including standard texts, so that text and
    // screen agree.
    if (const auto* main = value(0); main && main->textField) formattedMeasuredValue = main->textField->GetText();
}

// Measures the three pairs, fills the fields and picks one status icon. Returns 1 for the reversed
// order, -1 for the other complete order, and 0 when a probe or phase is at fault.
int CalmirexMeasuringDevice::evaluateAndDisplayPhaseAndVoltageThreePhases() {
    const CalmirexMenu& menu = activeMenu();
    for (const Ref<SceneObject>& icon : menu.secondaryIcons) Show(icon, false);
    // `evaluatePhaseAndVoltage` reports through members that the next call overwrites, so each
    // pair's results are copied out at once.
    const auto pair = [&](const Ref<ENode>& a, const Ref<ENode>& b) {
        evaluatePhaseAndVoltage(a.Get(), b.Get());
        return std::pair{measuredValue, measuredPhaseRotation};
    };
    const auto [u12, d12] = pair(node1, node2);
    const auto [u13, d13] = pair(node1, node3);
    const auto [u23, d23] = pair(node2, node3);
    for (const MeasuredValue& field : menu.values) field.Show(field.standardValue);
    const auto show = [&](int index, const std::string& text) {
        if (const auto* field = At(menu.values, index)) field->Show(text);
    };
    show(0, PlainFloatText(u13));
    show(1, PlainFloatText(u12));
    show(2, PlainFloatText(u23));
    show(3, "50.0");

    const auto missing = [](const Ref<ENode>& node) { return !node || node->phase() == ENode::Phase::None; };
    const auto dead = [](const Ref<ENode>& node) { return node->voltagePotential() == 0; };
    // The first fault found wins, checked probe by probe. `missing` has to precede `dead` for the
    // same node, because `dead` dereferences it. Icons 0 to 5 stand for probe faults and 8 to 10
    // for two probes on one phase. If d12 = 1, d13 = -1 and d23 = 1, the product is -1, which
    // gives icon 7 and rotation 1.
    int icon = 6, rotation = -1;
    if (missing(node1))
        icon = 1;
    else if (dead(node1))
        icon = 0;
    else if (missing(node2))
        icon = 3;
    else if (dead(node2))
        icon = 2;
    else if (missing(node3))
        icon = 5;
    else if (dead(node3))
        icon = 4;
    else if (node1->phase() == node2->phase())
        icon = 8;
    else if (node1->phase() == node3->phase())
        icon = 9;
    else if (node2->phase() == node3->phase())
        icon = 10;
    else if (d12 * d13 * d23 < 0)
        icon = 7, rotation = 1;
    if (icon < 6) rotation = 0;
    if (icon > 7) rotation = 0;
    ShowAt(menu.secondaryIcons, icon, true);
    return rotation;
}

// Repaints the offset at once if the low-resistance menu is open; otherwise `SetMeasurement`
// writes it when that menu is entered.
void CalmirexMeasuringDevice::Calibrate(bool calibrated) {
    MeasuringDevice::Calibrate(calibrated);
    if (activeMenu().measurement != Measurements::RLo) return;
    if (const auto* offset = At(activeMenu().values, 1)) {
        offset->Show(calibrated ? PlainFloatText(inherentResistance) : "0.00");
    }
}

// Reads the text on the screen. An index with no field falls back on the last formatted reading,
// and a field without a text object gives an empty string.
std::string CalmirexMeasuringDevice::getMenuValueByIndex(int menuValueIndex) {
    const auto* field = At(activeMenu().values, menuValueIndex);
    if (!field) return formattedMeasuredValue;
    return field->textField ? field->textField->GetText() : "";
}

// Hides the menu's icon in both cases, leaving the walking or the standing one in its place.
// `closeHelpScreens` and `closeAllSubmenus` bring the menu's icon back.
void CalmirexMeasuringDevice::walkingAnimation(bool walk) {
    Show(activeMenu().icon, false);
    Show(walkingIcon, walk);
    Show(standingIcon, !walk);
}

// The nodes are read after the wait, so what counts is where the probes are at the end of the
// measuring time, not at the press.
Routine CalmirexMeasuringDevice::measuringCoroutine() {
    walkingAnimation(true);
    co_await Seconds(measuringTime);
    walkingAnimation(false);
    Evaluate();
}

// Runs the voltage check first unless the start button has already done so, then the trip test.
// When the check fails, the ready flag stays false and the routine keeps waiting until a new start
// or test press stops it.
Routine CalmirexMeasuringDevice::testRCD() {
    if (!isRCDTestReady_) {
        StartRoutine(measuringCoroutine());
        while (!isRCDTestReady_) co_await NextFrame();
    }
    walkingAnimation(true);
    co_await Seconds(measuringTime);
    // Same condition as in `triggerRCD`: the test current trips the RCD when just one probe lies
    // in its circuit. The reading is a fixed figure per mode, not a calculation.
    if (rcd && rcd->checkRCDCircuitForMeasurePoint(node1.Get()) != rcd->checkRCDCircuitForMeasurePoint(node2.Get())) {
        measuredValue = activeMenu().measurement == Measurements::IN ? 18.f : 23.7f;
        rcd->flipRCDSwitch(false);
    } else {
        measuredValue = -1;
    }
    // Must be cleared before `displayValue`, which shows the "not measured" text while the flag is
    // set.
    isRCDTestReady_ = false;
    co_await Seconds(measuringTime);
    displayValue();
    walkingAnimation(false);
}

// Gate for the button handlers. They share one flag, so a press on one button also blocks the
// others until the cooldown ends.
bool CalmirexMeasuringDevice::AcceptPress() {
    if (isInCooldown) return false;
    CallLater(buttonCooldown, [this] { isInCooldown = false; });
    isInCooldown = true;
    return true;
}

// Clears up the old menu while it is still the active one, and only then changes `active`; in the
// other order its pages, pop-ups and values would stay on screen. Routines already running are not
// stopped here.
void CalmirexMeasuringDevice::SetMeasurement(int measurementIndex) {
    disableAndUnsubAllContextButtons();
    isInSubmenu_ = false;
    isRCDTestReady_ = false;
    alwaysEvaluate = false;

    for (const Ref<SceneObject>& icon : activeMenu().secondaryIcons) Show(icon, false);
    closeHelpScreens();
    closeAllPopUps();
    closeAllSubmenus();
    Show(walkingIcon, false);
    Show(standingIcon, false);

    // Has to come after the closing calls, because `closeHelpScreens` and `closeAllSubmenus`
    // switch the old menu's icon back on.
    for (const CalmirexMenu* menu : menus) {
        Show(menu->measurementScreen, false);
        Show(menu->icon, false);
    }
    for (const MeasuredValue& field : activeMenu().values) field.Show(field.notMeasured);

    // The argument is a switch position, not an index into `menus`: 8 opens entry 3 (`iN`), 10
    // entry 6 (`zLPE`) and 11 entry 5 (`zLN`). Unlisted numbers open `none`.
    switch (measurementIndex) {
    case 0: active = 0; break;
    case 1: active = 1; break;
    case 2: active = 2; break;
    case 7: active = 7; break;
    case 8: active = 3; break;
    case 9: active = 4; break;
    case 10: active = 6; break;
    case 11: active = 5; break;
    case 100: active = 8; break;
    default: active = 9; break;
    }
    if (measurementIndex == 0 || measurementIndex == 100) Show(probeL3, !isSchukoPlugged);
    if (measurementIndex == 1) {
        if (const auto* offset = At(activeMenu().values, 1)) {
            offset->Show(isCalibrated() ? PlainFloatText(inherentResistance) : "0.00");
        }
    }
    // The two voltage menus measure again whenever `closeEverything` runs, without a press on
    // start.
    if (measurementIndex == 7 || measurementIndex == 100) alwaysEvaluate = true;
    if (measurementIndex == 7) {
        evaluatePhaseAndVoltage(node1.Get(), node2.Get());
        displayValue();
    }

    EnableListedContextButtons();
    Show(activeMenu().icon, true);
    Show(activeMenu().measurementScreen, true);
}

// The first press just lights the screen; later ones measure. Stopping the routines first means
// that a new press restarts a measurement in progress instead of adding a second one.
void CalmirexMeasuringDevice::startButton() {
    if (!AcceptPress()) return;
    closeEverything();
    if (switchedOn_) {
        StopAllRoutines();
        StartRoutine(measuringCoroutine());
    } else {
        Show(screen, true);
        switchedOn_ = true;
    }
}

void CalmirexMeasuringDevice::escButton() {
    if (AcceptPress()) closeEverything();
}

void CalmirexMeasuringDevice::helpButton() {
    if (!AcceptPress()) return;
    // Both closing calls show icons again, so they must run before the lines that hide them.
    closeAllPopUps();
    closeAllSubmenus();
    const CalmirexMenu& menu = activeMenu();
    Show(menu.measurementScreen, false);
    for (const Ref<SceneObject>& icon : menu.secondaryIcons) Show(icon, false);
    Show(menu.icon, false);
    Show(walkingIcon, false);
    Show(standingIcon, false);
    // A menu without help pages has nothing to page through.
    if (menu.helpScreens.empty()) return;
    // `helpScreenIndex` names the page to show next. With three pages, presses show 0, 1, 2 and
    // then 0 again; at 0 the page to hide is the last one. Hiding before showing also makes a
    // single page work, where both are the same.
    if (helpScreenIndex > 0) {
        ShowAt(menu.helpScreens, helpScreenIndex - 1, false);
    } else {
        Show(menu.helpScreens.back(), false);
        playBeepSound();
    }
    ShowAt(menu.helpScreens, helpScreenIndex, true);
    helpScreenIndex = (helpScreenIndex + 1) % static_cast<int>(menu.helpScreens.size());
}

void CalmirexMeasuringDevice::iButton() {
    if (!AcceptPress()) return;
    if (IsPopUpShowing(0)) {
        closeAllPopUps();
        walkingAnimation(true);
        return;
    }
    const Measurements measurement = activeMenu().measurement;
    if (measurement == Measurements::RLo) {
        openPopUp(0);
        playBeepSound();
    } else if (measurement == Measurements::IN || measurement == Measurements::IF) {
        StopAllRoutines();
        StartRoutine(testRCD());
    }
}

// Switches between the one-phase and three-phase voltage menus. In the insulation menu it moves
// the selection up instead, stopping at the first entry.
void CalmirexMeasuringDevice::contextButton0() {
    if (!AcceptPress()) return;
    const Measurements measurement = activeMenu().measurement;
    if (measurement == Measurements::U3) {
        SetMeasurement(7);
        evaluatePhaseAndVoltage(node1.Get(), node2.Get());
        displayValue();
    } else if (measurement == Measurements::U1) {
        SetMeasurement(100);
        // `SetMeasurement(100)` doesn't measure by itself, so the new screen is filled here.
        evaluateAndDisplayPhaseAndVoltageThreePhases();
    } else if (measurement == Measurements::RIso && rISOsubMenuSelectionIndex > 0) {
        ShowMarker(rISOsubMenuSelectionIndex, false);
        --rISOsubMenuSelectionIndex;
        ShowMarker(rISOsubMenuSelectionIndex, true);
    }
}

// Acts in the insulation menu alone, and not while its first two help pages are open. Outside the
// submenu it opens it, starting from the voltage in use; inside, it moves the selection down.
void CalmirexMeasuringDevice::contextButton1() {
    if (!AcceptPress()) return;
    const CalmirexMenu& menu = activeMenu();
    if (menu.measurement != Measurements::RIso) return;
    const auto helpShowing = [&](int index) {
        const auto* page = At(menu.helpScreens, index);
        return page && *page && (*page)->ActiveSelf();
    };
    if (helpShowing(0) || helpShowing(1)) return;
    if (!isInSubmenu_) {
        Show(menu.measurementScreen, false);
        Show(menu.icon, false);
        ShowAt(menu.submenus, 0, true);
        isInSubmenu_ = true;
        rISOsubMenuSelectionIndex = voltageIndex_;
        enableContextButton(0, false);
        enableContextButton(1, false);
        enableContextButton(2, true);
        enableContextButton(3, true);
    } else if (rISOsubMenuSelectionIndex < std::ssize(subMenuMarkers) - 1) {
        ShowMarker(rISOsubMenuSelectionIndex, false);
        ++rISOsubMenuSelectionIndex;
        ShowMarker(rISOsubMenuSelectionIndex, true);
    }
}

// Toggles between the submenu's overview and its voltage list. Going back to the overview shows
// the chosen voltage there, but `voltageIndex_` keeps the old one until `contextButton3` confirms.
void CalmirexMeasuringDevice::contextButton2() {
    if (!AcceptPress()) return;
    const CalmirexMenu& menu = activeMenu();
    if (menu.measurement != Measurements::RIso) return;
    const auto* first = At(menu.submenus, 0);
    if (!(first && *first && (*first)->ActiveSelf())) {
        for (int i = 0; i < 2; ++i) {
            if (const auto* text = At(menu.submenuValues, i); text && *text) {
                (*text)->SetText(getVoltageByIndex(rISOsubMenuSelectionIndex));
            }
        }
        ShowAt(menu.submenus, 0, true);
        ShowAt(menu.submenus, 1, false);
        ShowMarker(rISOsubMenuSelectionIndex, false);
        enableContextButton(0, false);
        enableContextButton(1, false);
        enableContextButton(2, true);
        enableContextButton(3, true);
    } else {
        ShowAt(menu.submenus, 0, false);
        ShowAt(menu.submenus, 1, true);
        ShowMarker(rISOsubMenuSelectionIndex, true);
        enableContextButton(0, true);
        enableContextButton(1, true);
        enableContextButton(2, true);
        enableContextButton(3, false);
    }
}

void CalmirexMeasuringDevice::contextButton3() {
    if (!AcceptPress()) return;
    if (activeMenu().measurement != Measurements::RIso) return;
    // Set before `closeEverything`, which rewrites the labels and the marker from `voltageIndex_`.
    // Leaving with the escape button skips this line and so drops the selection.
    voltageIndex_ = rISOsubMenuSelectionIndex;
    isInSubmenu_ = false;
    enableContextButton(0, false);
    enableContextButton(1, true);
    enableContextButton(2, false);
    enableContextButton(3, false);
    closeEverything();
}

void CalmirexMeasuringDevice::contextButton4() {
    AcceptPress();
}

void CalmirexMeasuringDevice::SetIsoTestVoltage(int index) {
    voltageIndex_ = index;
    rISOsubMenuSelectionIndex = index;
    closeAllSubmenus();
}

// The third probe belongs to the `RE` and `U3` menus and disappears while the plug is in.
// `SetMeasurement` applies the same rule on entry, so change both together.
void CalmirexMeasuringDevice::SetIsSchukoPlugged(bool plugged) {
    isSchukoPlugged = plugged;
    const Measurements measurement = activeMenu().measurement;
    Show(probeL3, !plugged && (measurement == Measurements::RE || measurement == Measurements::U3));
}

void CalmirexMeasuringDevice::closeEverything() {
    closeHelpScreens();
    closeAllPopUps();
    closeAllSubmenus();
    Show(activeMenu().measurementScreen, true);
    // Closing the pop-ups has reset the fields to "not measured", so the continuously measuring
    // menus need a fresh reading.
    if (alwaysEvaluate) Evaluate();
}

// Also sets paging back, so the next press on help begins at the first page.
void CalmirexMeasuringDevice::closeHelpScreens() {
    Show(walkingIcon, false);
    Show(standingIcon, false);
    Show(activeMenu().icon, true);
    helpScreenIndex = 0;
    for (const Ref<SceneObject>& page : activeMenu().helpScreens) Show(page, false);
}

// Closes the others first, so one pop-up shows at a time. This also clears the value fields.
void CalmirexMeasuringDevice::openPopUp(int popUpIndex) {
    closeAllPopUps();
    Show(popUpBackground, true);
    ShowAt(popUps, popUpIndex, true);
}

void CalmirexMeasuringDevice::closeAllPopUps() {
    for (const MeasuredValue& field : activeMenu().values) field.Show(field.notMeasured);
    for (const Ref<SceneObject>& popUp : popUps) Show(popUp, false);
    Show(popUpBackground, false);
    ShowTestVoltage();
}

void CalmirexMeasuringDevice::ShowTestVoltage() {
    // The insulation screen's third field names the test voltage in use.
    const CalmirexMenu& menu = activeMenu();
    if (menu.measurement != Measurements::RIso) return;
    if (const auto* field = At(menu.values, 2)) field->Show(getVoltageByIndex(voltageIndex_));
}

void CalmirexMeasuringDevice::closeAllSubmenus() {
    Show(walkingIcon, false);
    Show(standingIcon, false);
    Show(activeMenu().icon, true);
    // Disabling the buttons first removes those the submenu had enabled; the menu's own list then
    // gives the normal set.
    disableAndUnsubAllContextButtons();
    EnableListedContextButtons();
    for (const Ref<ui::Text>& text : activeMenu().submenuValues) {
        if (text) text->SetText(getVoltageByIndex(voltageIndex_));
    }
    for (const Ref<SceneObject>& marker : subMenuMarkers) Show(marker, false);
    ShowMarker(voltageIndex_, true);
    for (const Ref<SceneObject>& submenu : activeMenu().submenus) Show(submenu, false);
    isInSubmenu_ = false;
    ShowTestVoltage();
}

void CalmirexMeasuringDevice::ShowMarker(int index, bool shown) {
    // A voltage index without a marker (the table has six) shows none.
    ShowAt(subMenuMarkers, index, shown);
}

void CalmirexMeasuringDevice::EnableListedContextButtons() {
    for (const int index : activeMenu().enabledContextButtonIndices) enableContextButton(index, true);
}

void CalmirexMeasuringDevice::disableAndUnsubAllContextButtons() {
    for (int i = 0; i < std::ssize(contextButtonColliders); ++i) enableContextButton(i, false);
}

// Switches the collider and the pressable at the same index together. Does nothing before
// `OnStart`, or for an index without a collider.
void CalmirexMeasuringDevice::enableContextButton(int index, bool enable) {
    if (waitForStart) return;
    const auto* collider = At(contextButtonColliders, index);
    if (!collider || !*collider) return;
    (*collider)->SetEnabled(enable);
    if (const auto* pressable = At(contextSimplePressables, index); pressable && *pressable) {
        (*pressable)->SetEnabled(enable);
    }
}

}  // namespace ESim
