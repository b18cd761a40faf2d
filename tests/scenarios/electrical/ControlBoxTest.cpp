/*
 * Seats cable ends and bridge wires in the terminals of a control box and checks what the
 * one-ended state manager makes of them. A test hands the manager a list of expected connections,
 * inserts wires, and then reads the verdict events, the colours of the drawn wires or the marked
 * screws. The same kind of list is also exported as a semicolon-separated text file, together with
 * the cabinet's connections. The last test loads whole scenes to show that a list asking too much
 * of a terminal is refused.
 */
#include <fstream>

#include "Wiring.h"
#include "engine/core/storage/Profile.h"
#include "engine/render/Material.h"
#include "engine/render/renderers/LineRenderer.h"
#include "interaction/highlighting/HighlightController.h"
#include "scenarios/electrical/wiring/ConnectionList.h"
#include "scenarios/electrical/wiring/ControlBox.h"

namespace Electrical {
namespace {

using testing::ElementsAre;
using Color_ = WireController::WIRECOLOR;

/// The control box: a pre-attached cable "Cable End 7", and the terminals "X3 Klemme 7" (two fields under one
/// screw) and "X3 Klemme 8".
class ControlBox : public Bench {
protected:
    ControlBox() {
        cable = &AddWire("Cable End 7", {0, 1, 1.5f});
        cable->OneEnd()->Owner().SetName("Cable End 7");
        seven = &AddTerminal("X3 Klemme 7", {0, 1.2f, 1});
        sevenBridge = &AddTerminal("X3 Klemme 7b", {0.02f, 1.2f, 1});
        eight = &AddTerminal("X3 Klemme 8", {0.2f, 1.2f, 1});
        // The link is set in both directions, so the partner can be found from either field.
        // Terminal 8 gets no partner and therefore has room for one wire.
        FieldOf(*seven).sameScrewSnapField = &FieldOf(*sevenBridge);
        FieldOf(*sevenBridge).sameScrewSnapField = &FieldOf(*seven);
        // The fields' own objects need these names because the exported list shortens them, for
        // example X3 Klemme 7 to 7.
        FieldOf(*seven).Owner().SetName("X3 Klemme 7");
        FieldOf(*eight).Owner().SetName("X3 Klemme 8");
        check = test.Add(R"({ "name": "Box check" })")->AddComponent<CorrectCableingStateManagerOneEnded>();
        check->everythingCorrect.Subscribe(check.Get(), [this] { verdicts.push_back("correct"); });
        check->somethingWrong.Subscribe(check.Get(), [this] { verdicts.push_back("wrong"); });
    }
    // The first connection is where the cable end belongs. A second one asks for a bridge from
    // that screw to terminal 8, and the colour is that of the bridge, not of the cable; without a
    // bridge the cable end must be alone under its screw.
    BedienkastenCableConnection Expect(bool bridge, Color_ color = Color_::LightBlue) const {
        BedienkastenCableConnection connection;
        connection.correctOneEndedCable = &cable->OneEnd()->Owner();
        connection.connection1 = &FieldOf(*seven);
        if (bridge) connection.connection2 = &FieldOf(*eight);
        connection.cableColor = color;
        return connection;
    }
    // Reading also empties the list, so each expectation sees just the verdicts raised since the
    // previous one.
    std::vector<std::string> Verdicts() { return std::exchange(verdicts, {}); }
    static Color LineColor(WireController& wire) {
        return wire.DrawWireObj()->GetComponent<LineRenderer>()->SharedMaterial()->GetColor();
    }

    WireController* cable;
    WireScrewedPoint *seven, *sevenBridge, *eight;
    Ref<CorrectCableingStateManagerOneEnded> check;
    std::vector<std::string> verdicts;
};

TEST_F(ControlBox, ACableEndAloneUnderItsScrewIsCorrectAndASecondWireThereIsNamed) {
    check->correctConnectionsEasy = {Expect(false)};
    Insert(cable->OneEnd(), *seven);
    check->TestCorrectness();
    EXPECT_THAT(Verdicts(), ElementsAre("correct"));

    WireController& stray = AddWire("Stray", {0, 1, 2});
    // The stray wire sits in the other field, yet under the same screw, which is enough to break a
    // connection that expects the cable end alone.
    Insert(stray.OneEnd(), *sevenBridge);
    std::vector<Ref<SceneObject>> wrong, colored;
    Ref<ScrewBehaviour> missing;
    // The call fills its arguments as well as returning a verdict; the first list receives the
    // objects of the wire ends that do not belong.
    EXPECT_FALSE(check->correctConnectionsEasy[0].isConnectionCorrect(wrong, missing, colored));
    EXPECT_THAT(wrong, ElementsAre(&stray.OneEnd()->Owner()));
    check->ShowWrongConnections();
    EXPECT_EQ(LineColor(stray), Color(1, 0, 0, 1));
    check->ShowWrongConnections();  // Painted back first, then again.
    EXPECT_EQ(LineColor(stray), Color(1, 0, 0, 1));
}

TEST_F(ControlBox, ABridgeOfTheWrongColourTurnsOrangeAndOneOfTheRightColourIsCorrect) {
    check->correctConnectionsEasy = {Expect(true, Color_::LightBlue)};
    Insert(cable->OneEnd(), *seven);
    WireController& bridge = AddWire("Bridge", {0, 1, 2});  // Dark blue.
    // The cable end already occupies the first field, so the bridge leaves from the second field
    // under that screw.
    Insert(bridge.OneEnd(), *sevenBridge);
    Insert(bridge.OtherEnd(), *eight);
    check->TestCorrectness();
    EXPECT_THAT(Verdicts(), ElementsAre("wrong"));
    check->ShowWrongConnections();
    // Orange marks a bridge that joins the right terminals in the wrong colour, as opposed to the
    // red of a wire that does not belong there.
    EXPECT_EQ(LineColor(bridge), Color(1, 0.64f, 0, 1));

    // The wires stay as they are and just the expected colour changes, so the new verdict comes
    // from the colour alone.
    check->correctConnectionsEasy = {Expect(true, Color_::DarkBlue)};
    check->TestCorrectness();
    EXPECT_THAT(Verdicts(), ElementsAre("correct"));
    EXPECT_EQ(LineColor(bridge), Color(0, 0, 0, 1)) << "A correct box paints its wires back";
}

TEST_F(ControlBox, AMissingCableEndLightsTheScrewOfItsTerminal) {
    check->correctConnectionsEasy = {Expect(true)};
    // With nothing inserted, the place of the cable end is the one lit. Each later call must also
    // clear marks that no longer apply, as the second one does for this screw.
    check->ShowMissingConnections();
    EXPECT_TRUE(ScrewOf(*seven).GetComponent<Tavorin::HighlightController>()->IsMarked());
    Insert(cable->OneEnd(), *seven);
    check->ShowMissingConnections();
    EXPECT_FALSE(ScrewOf(*seven).GetComponent<Tavorin::HighlightController>()->IsMarked());
    EXPECT_TRUE(ScrewOf(*sevenBridge).GetComponent<Tavorin::HighlightController>()->IsMarked())
        << "Now the bridge is missing, under the same screw's other field";
}

TEST_F(ControlBox, TheConnectionListHasBothSectionsWithUmlautsAndShortNames) {
    EXPECT_EQ(WriteCableConnectionsToCSV::ExtractNameFromX3CableEnd("Cable End 7"), "X3:7");
    // A name that does not fit the pattern comes back unchanged, here because no digit follows,
    // and below because nothing follows the prefix.
    EXPECT_EQ(WriteCableConnectionsToCSV::ExtractNameFromX3CableEnd("Cable End seven"), "Cable End seven");
    EXPECT_EQ(WriteCableConnectionsToCSV::ExtractNameFromCableMesh("Mesh X1:1"), "X1:1");
    EXPECT_EQ(WriteCableConnectionsToCSV::ExtractNameFromCableMesh("Mesh "), "Mesh ");
    EXPECT_EQ(WriteCableConnectionsToCSV::ExtractNameFromX3Snapfield("X3 Klemme 7 oben"), "7 oben");

    // The export takes the hard lists, while the verdict tests above fill the easy ones. One entry
    // without a bridge and one with it cover both row forms.
    check->correctConnectionsHard = {Expect(false), Expect(true, Color_::YellowGreen)};
    const auto cabinet = test.Add(R"({ "name": "Cabinet check", "CorrectCableingStateManager": {} })");
    const auto a = test.Add(R"({ "name": "Mesh X1:1", "CableMeshController": {} })");
    const auto b = test.Add(R"({ "name": "Mesh K1:1", "CableMeshController": {} })");
    cabinet->GetComponent<CorrectCableingStateManager>()->correctConnectionsHard = {
        CableConnection(a->GetComponent<CableMeshController>(), b->GetComponent<CableMeshController>(), Color_::Black)};
    const auto writer = test.Add(R"({ "name": "Export" })")->AddComponent<WriteCableConnectionsToCSV>([&](auto& w) {
        w.CorrectCableingStateManager = cabinet->GetComponent<CorrectCableingStateManager>();
        w.BedienkastenCableing = check;
    });
    EXPECT_THROW(writer->PrintConnectionsCSV(), Error) << "Before it starts it has no list and no path";
    Step();
    const std::string path = writer->PrintConnectionsCSV();
    EXPECT_EQ(path, (Service<Profile>().desktop / "Kabelverbindungen.csv").string()) << "The path shown to the user";
    // Binary mode keeps the bytes as written, so the leading mark and the line ends can be
    // compared exactly.
    std::ifstream file(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(file)), {});
    // The text starts with the UTF-8 byte order mark, by which many programs recognise the
    // encoding of the umlauts. An entry without a bridge has a dash for its colour and ends after
    // the first terminal; the one with a bridge adds the 8.
    EXPECT_EQ(written,
              "\xEF\xBB\xBF"
              "Schaltschrank:;\nFarbe:;Knotenpunkt-Anschlüsse:\nschwarz;X1:1;K1:1;\n\n"
              "Bedienkasten:;\nFarbe:;Knotenpunkt-Anschlüsse:\n-;X3:7;7;\ngrün/gelb;X3:7;7;8;\n");
}

/// The box's lists are refused as the scene is read when a bridge has no second field to leave from, or when they
/// give a terminal more wires than its fields hold.
TEST(ControlBoxContent, AListThatGivesATerminalMoreWiresThanItHoldsIsRefused) {
    const auto load = [](std::string_view list) {
        // Every call builds its own engine, so a refused scene cannot affect the next one. In the
        // format string doubled braces stand for literal ones, and the single pair takes the list,
        // which may hold several entries separated by commas.
        TestEngine test(support::RegisterWorkshop);
        test.Load(fmt::format(R"({{ "objects": [
            {{ "name": "Cable End 7" }}, {{ "name": "Cable End 8" }},
            {{ "name": "X3 Klemme 7", "SnapField_Wire": {{ "sameScrewSnapField": "/X3 Klemme 7b" }} }},
            {{ "name": "X3 Klemme 7b", "SnapField_Wire": {{ "sameScrewSnapField": "/X3 Klemme 7" }} }},
            {{ "name": "X3 Klemme 8", "SnapField_Wire": {{}} }},
            {{ "name": "Box check", "CorrectCableingStateManagerOneEnded": {{ "correctConnectionsHard": [{}] }} }} ] }})",
                              list));
    };
    // Screw 7 takes the cable end and the start of the bridge, which fills its two fields, and
    // terminal 8 takes the other end of the bridge.
    EXPECT_NO_THROW(load(R"({ "correctOneEndedCable": "/Cable End 7", "connection1": "/X3 Klemme 7",
                              "connection2": "/X3 Klemme 8" })"));
    // The wires are counted per screw and over all entries. In the last case the first entry puts
    // 2 wires under screw 7, and the second adds 1 through field 7b, which makes 3 for 2 fields.
    // In the middle case terminal 8 gets a bridge end and a cable end, 2 wires for 1 field.
    const std::pair<std::string_view, std::string_view> refused[] = {
        {R"({ "correctOneEndedCable": "/Cable End 8", "connection1": "/X3 Klemme 8", "connection2": "/X3 Klemme 7" })",
         "X3 Klemme 8 is supposed to take 2 Cables, but has no sameScrewSnapfield."},
        {R"({ "correctOneEndedCable": "/Cable End 7", "connection1": "/X3 Klemme 7", "connection2": "/X3 Klemme 8" },
            { "correctOneEndedCable": "/Cable End 8", "connection1": "/X3 Klemme 8" })",
         "X3 Klemme 8 is given 2 wires by the expected connections, but holds 1"},
        {R"({ "correctOneEndedCable": "/Cable End 7", "connection1": "/X3 Klemme 7", "connection2": "/X3 Klemme 8" },
            { "correctOneEndedCable": "/Cable End 8", "connection1": "/X3 Klemme 7b" })",
         "is given 3 wires by the expected connections, but holds 2"},
    };
    for (const auto& [list, message] : refused) {
        EXPECT_THAT([&] { load(list); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr(message))) << list;
    }
}

}  // namespace
}  // namespace Electrical
