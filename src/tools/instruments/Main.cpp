/*
 * Joins the cursor and instrument jobs into one list, so that a single Generate call runs both
 * under one folder.
 */
#include "tools/instruments/Cursors.h"
#include "tools/instruments/Instruments.h"

int main(int argc, char** argv) {
    return tools::Generate(argc, argv, [](const std::filesystem::path& folder) {
        tools::Jobs jobs = tools::CursorJobs(folder / "textures/cursors");
        std::ranges::move(tools::InstrumentJobs(folder / "models/instruments"), std::back_inserter(jobs));
        return jobs;
    });
}
