/*
 * Writes the avatars, their index, both hand models and the animation clips into the folder that
 * Generate supplies.
 */
#include "engine/core/storage/Files.h"
#include "tools/model/Generator.h"
#include "tools/model/GlbWriter.h"
#include "tools/people/HandPoses.h"
#include "tools/people/Models.h"
#include "tools/people/Motions.h"

using namespace tools;

namespace {

void WriteClips(const std::filesystem::path& folder, const std::map<std::string, Clip>& clips) {
    // The clip's key in the map becomes its file name.
    for (const auto& [name, clip] : clips) WriteFile(folder / (name + ".jsonc"), clip.Text());
}

}  // namespace

int main(int argc, char** argv) {
    // Shared by the model jobs through a reference, so it has to live until Generate returns.
    Moulds moulds;
    return Generate(argc, argv, [&](const std::filesystem::path& folder) {
        Jobs jobs;
        Json records;
        for (const Person& person : Cast()) {
            records.Push(AvatarRecord(person));
            // The person and the folder are captured by value, because the loop and this callback
            // are over when the returned jobs run.
            jobs.emplace_back([=, &moulds] {
                WriteFile(folder / "avatars" / fmt::format("{}.glb", person.id), WriteGlb(AvatarModel(person, moulds)));
            });
        }
        // Written here and not in a job, once the loop has gathered all records.
        WriteFile(folder / "avatars/index.json", records.Dump(true));
        jobs.emplace_back(
            [=, &moulds] { WriteFile(folder / "models/hand-left.glb", WriteGlb(HandModel(true, moulds))); });
        jobs.emplace_back(
            [=, &moulds] { WriteFile(folder / "models/hand-right.glb", WriteGlb(HandModel(false, moulds))); });
        jobs.emplace_back([=] { WriteClips(folder / "animations/body", BodyClips()); });
        jobs.emplace_back([=] { WriteClips(folder / "animations/hand", HandClips()); });
        return jobs;
    });
}
