/*
 * Turns the expected connections of the hard difficulty into a table, cabinet first and control
 * box second, and writes it to the desktop folder. OnStart must run before the export, since it
 * sets the target path and copies the cabinet list; the control box list is read afresh each time.
 * ConnectionsText builds the rows, using the static helpers to turn colours and scene object names
 * into labels, and PrintConnectionsCSV puts the result on disk.
 */
#include "scenarios/electrical/wiring/ConnectionList.h"

#include <charconv>
#include <fstream>

#include "engine/core/Error.h"
#include "engine/core/storage/Profile.h"
#include "scenarios/electrical/wiring/ControlBox.h"

namespace Electrical {

void WriteCableConnectionsToCSV::Describe(Type<WriteCableConnectionsToCSV>& type) {
    type.Field("CorrectCableingStateManager", &WriteCableConnectionsToCSV::CorrectCableingStateManager).Required();
    type.Field("BedienkastenCableing", &WriteCableConnectionsToCSV::BedienkastenCableing);
    type.Operation("Print Connections CSV", &WriteCableConnectionsToCSV::PrintConnectionsCSV);
}

void WriteCableConnectionsToCSV::OnStart() {
    if (CorrectCableingStateManager) correctConnectionsHard = CorrectCableingStateManager->correctConnectionsHard;
    filePath = Service<Profile>().desktop / "Kabelverbindungen.csv";
}

// A colour without a German word falls back to its enum name, and a value without a name to its
// number.
std::string WriteCableConnectionsToCSV::TranslateCableColor(WireController::WIRECOLOR color) {
    switch (color) {
    case WireController::WIRECOLOR::DarkBlue: return "dunkelblau";
    case WireController::WIRECOLOR::LightBlue: return "hellblau";
    case WireController::WIRECOLOR::YellowGreen: return "grün/gelb";
    case WireController::WIRECOLOR::Black: return "schwarz";
    }
    const std::string_view name = EnumName(color);
    return name.empty() ? std::to_string(static_cast<int>(color)) : std::string(name);
}

namespace {
// Each blank starts a new part, so two blanks in a row give an empty part between them, and empty
// text gives one empty part.
std::vector<std::string> SplitAtBlanks(const std::string& text) {
    std::vector<std::string> parts{""};
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}
}  // namespace

// Drops everything up to the first blank: "Mesh X1:4" becomes "X1:4". A name without a blank, or
// with its first blank at the very end, stays whole.
std::string WriteCableConnectionsToCSV::ExtractNameFromCableMesh(const std::string& name) {
    const auto blank = std::ranges::find_if(name, [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if (blank == name.end() || blank + 1 == name.end()) return name;
    return std::string(blank + 1, name.end());
}

// "Cable End 7" becomes "X3:7". The whole third part must be a number that fits an int, so "Cable
// End 7a" comes back unchanged.
std::string WriteCableConnectionsToCSV::ExtractNameFromX3CableEnd(const std::string& name) {
    const auto parts = SplitAtBlanks(name);
    int number = 0;
    if (parts.size() < 3 || parts[1] != "End") return name;
    const auto& digits = parts[2];
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc() || end != digits.data() + digits.size()) return name;
    return fmt::format("X3:{}", number);
}

// Drops the first two parts and joins the rest with single spaces: "Snap Field X3 4" becomes "X3
// 4".
std::string WriteCableConnectionsToCSV::ExtractNameFromX3Snapfield(const std::string& name) {
    const auto parts = SplitAtBlanks(name);
    if (parts.size() < 3) return name;
    std::string joined;
    for (std::size_t i = 2; i < parts.size(); ++i) joined += (i > 2 ? " " : "") + parts[i];
    return joined;
}

std::string WriteCableConnectionsToCSV::ConnectionsText() const {
    std::string text = "Schaltschrank:;\nFarbe:;Knotenpunkt-Anschlüsse:\n";
    for (const CableConnection& connection : correctConnectionsHard) {
        text += TranslateCableColor(connection.cableColor) + ";";
        for (const auto& mesh : connection.cableMeshes) {
            if (mesh) text += ExtractNameFromCableMesh(mesh->Owner().Name()) + ";";
        }
        text += "\n";
    }
    text += "\nBedienkasten:;\nFarbe:;Knotenpunkt-Anschlüsse:\n";
    if (BedienkastenCableing) {
        for (const BedienkastenCableConnection& connection : BedienkastenCableing->correctConnectionsHard) {
            // The colour belongs to the bridge, so an entry without connection2 shows "-".
            text += (connection.connection2 ? TranslateCableColor(connection.cableColor) : "-") + ";";
            if (connection.correctOneEndedCable) {
                text += ExtractNameFromX3CableEnd(connection.correctOneEndedCable->Name()) + ";";
            }
            if (connection.connection1) text += ExtractNameFromX3Snapfield(connection.connection1->Name()) + ";";
            if (connection.connection2) text += ExtractNameFromX3Snapfield(connection.connection2->Name()) + ";";
            text += "\n";
        }
    }
    return text;
}

std::string WriteCableConnectionsToCSV::PrintConnectionsCSV() {
    if (filePath.empty()) throw Error("The connection list is written only in a running scene.");
    // A folder that could not be made shows up as a failed write below.
    std::error_code ignored;
    std::filesystem::create_directories(filePath.parent_path(), ignored);
    std::ofstream file(filePath, std::ios::binary | std::ios::trunc);
    file << "\xEF\xBB\xBF" << ConnectionsText();
    // Closing flushes the buffer, so the test after it also catches a disk that filled up at the
    // last moment.
    file.close();
    if (!file) throw Error("Could not write {}", filePath.string());
    Log::Info(this, "Connections written to {}", filePath.string());
    return filePath.string();
}

}  // namespace Electrical
