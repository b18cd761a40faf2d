/*
 * Gathers the jobs for textures, plants and panoramas into one list for Generate, giving each kind
 * its own subfolder of the output folder.
 */
#include "tools/scenery/Panoramas.h"
#include "tools/scenery/Plants.h"
#include "tools/scenery/Textures.h"

int main(int argc, char** argv) {
    return tools::Generate(argc, argv, [](const std::filesystem::path& folder) {
        tools::Jobs jobs = tools::TextureJobs(folder / "textures");
        std::ranges::move(tools::PlantJobs(folder / "models/plants"), std::back_inserter(jobs));
        std::ranges::move(tools::PanoramaJobs(folder / "panoramas"), std::back_inserter(jobs));
        return jobs;
    });
}
