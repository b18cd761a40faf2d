#pragma once

#include <filesystem>

#include "scenarios/electrical/wiring/CableMeshes.h"

namespace Electrical {

class CorrectCableingStateManagerOneEnded;

/// Writes the expected wiring of the hard difficulty, cabinet and control box, as "Kabelverbindungen.csv" for
/// content authors: UTF-8 with a byte-order mark, fields ended by ";". An editor command of a running scene.
class WriteCableConnectionsToCSV : public Component {
public:
    static void Describe(Type<WriteCableConnectionsToCSV>& type);

    /// Replaces an existing file and gives the path it wrote, which it also logs. Throws `Error` outside a running
    /// scene or when the file cannot be written.
    std::string PrintConnectionsCSV();
    /// The whole file's text, without the byte-order mark.
    std::string ConnectionsText() const;

    static std::string TranslateCableColor(WireController::WIRECOLOR color);
    static std::string ExtractNameFromCableMesh(const std::string& name);
    static std::string ExtractNameFromX3CableEnd(const std::string& name);
    static std::string ExtractNameFromX3Snapfield(const std::string& name);

    std::filesystem::path filePath;
    Ref<Electrical::CorrectCableingStateManager> CorrectCableingStateManager;
    Ref<CorrectCableingStateManagerOneEnded> BedienkastenCableing;

private:
    void OnStart() override;

    std::vector<CableConnection> correctConnectionsHard;
};

}  // namespace Electrical
