// Writes the wiring bench's hand tools to models/tools/*.glb below the folder given.
#include "tools/handtools/HandTools.h"

int main(int argc, char** argv) {
    return tools::Generate(
        argc, argv, [](const std::filesystem::path& folder) { return tools::HandToolJobs(folder / "models/tools"); });
}
