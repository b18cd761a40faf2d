#pragma once

#include "interaction/BareHands.h"
#include "interaction/snapping/SnapField.h"
#include "scenarios/electrical/tools/ScrewBehaviour.h"
#include "scenarios/electrical/wiring/Wire.h"
#include "scenarios/electrical/wiring/WireTerminals.h"
#include "support/electrical/Workshop.h"

namespace Electrical {

using namespace support;
using Tavorin::BareHands;

/// A bench in a headset: wires built like the workbench's templates, and screw terminals.
class Bench : public BareHands {
protected:
    Bench() : BareHands(RegisterWorkshop) {}

    /// A wire whose one end lies at `at` and whose other end lies 30 cm to the right of it.
    WireController& AddWire(std::string_view name, Vec3 at = here, std::string_view extra = "") {
        const auto object = test.Add(WireText(name, at, extra));
        Step();
        return *object->GetComponent<WireController>();
    }

    /// The same as scene text.
    static std::string WireText(std::string_view name, Vec3 at = here, std::string_view extra = "") {
        const auto end = [](std::string_view endName, Vec3 p) {
            return fmt::format(R"({{ "name": "{}", "layer": "Interactable", "position": [{}, {}, {}],
                "WireEndController": {{ "unclipped": "Unclipped", "clipped": "Clipped", "ferrulePlaced": "Ferrule",
                  "crimped": "Crimped" }},
                "Grabbable": {{}}, "Snappable": {{}}, "BoxCollider": {{ "size": 0.02 }},
                "RigidBody": {{ "gravity": false }},
                "children": [{{ "name": "Anchor" }}, {{ "name": "Unclipped" }}, {{ "name": "Clipped", "active": false }},
                  {{ "name": "Ferrule", "active": false }}, {{ "name": "Crimped", "active": false }}] }})",
                               endName, p.x, p.y, p.z);
        };
        const Vec3 other = at + Vec3{0.3f, 0, 0};
        return fmt::format(
            R"({{ "name": "{}", "WireController": {{ "oneEnd": "One", "otherEnd": "Other", "drawWireObj": "Body",
                "oneEndLRAnchor": "One/Anchor", "otherEndLRAnchor": "Other/Anchor" {} }},
              "children": [ {}, {},
                {{ "name": "Body", "layer": "Interactable", "position": [{}, {}, {}], "CurveCalculation": {{}}, "DrawCable": {{ "cableWidth": 0.01 }}, "Cable": {{}},
                  "CableCollider": {{}}, "Grabbable": {{}}, "Snappable": {{}}, "RigidBody": {{ "gravity": false }} }} ] }})",
            name, extra, end("One", at), end("Other", other), (at.x + other.x) / 2, at.y, at.z);
    }

    /// A screw terminal with its snap field; `partner` names a field that shares the screw.
    WireScrewedPoint& AddTerminal(std::string_view name, Vec3 at, std::string_view fieldExtra = "") {
        const auto object = test.Add(fmt::format(
            R"({{ "name": "{0}", "position": [{1}, {2}, {3}], "children": [
                {{ "name": "Field", "SnapField_Wire": {{ "layerMask": ["*"] {4} }},
                  "SphereCollider": {{ "radius": 0.01, "trigger": true }} }},
                {{ "name": "Screw", "position": [0, 0.02, 0], "ScrewBehaviour": {{ "loosePosOffset": [0, 0.004, 0] }},
                  "HighlightController": {{}} }} ],
              "WireScrewedPoint": {{ "wireSnapfield": "Field", "screw": "Screw" }} }})",
            name, at.x, at.y, at.z, fieldExtra));
        Step();
        return *object->GetComponent<WireScrewedPoint>();
    }

    static SnapField_Wire& FieldOf(WireScrewedPoint& point) { return *point.wireSnapfield; }
    static ScrewBehaviour& ScrewOf(WireScrewedPoint& point) { return *point.screw; }
    static Tavorin::Snappable& SnapOf(const Ref<WireEndController>& end) {
        return *end->GetComponent<Tavorin::Snappable>();
    }

    /// Puts the end into the terminal's field and lets it settle.
    void Insert(const Ref<WireEndController>& end, WireScrewedPoint& point) {
        FieldOf(point).ExtSnapObject(SnapOf(end));
        Wait(0.4);
    }
    /// Runs the screw's automatic turn to its end.
    void Turn(WireScrewedPoint& point) {
        ScrewOf(point).AutoRotateScrew();
        Wait(0.4);
    }
};

}  // namespace Electrical
