/*
 * Runs a plan's jobs on a pool of threads and reports failure as exit code 1, and appends surfaces
 * to a mesh as parts with their own material.
 */
#include "tools/model/Generator.h"

#include <atomic>
#include <future>

namespace tools {

int Generate(int argc, char** argv, const std::function<Jobs(const std::filesystem::path&)>& plan) try {
    if (argc != 2) throw engine::Error("give the folder to write to");
    const Jobs jobs = plan(argv[1]);
    std::atomic<std::size_t> next = 0;
    std::vector<std::future<void>> workers(std::max(1u, std::thread::hardware_concurrency()));
    for (auto& worker : workers) {
        worker = std::async(std::launch::async, [&] {
            // The atomic counter hands each index to one worker, so jobs run once but in no fixed
            // order and must not depend on each other.
            for (std::size_t job = next++; job < jobs.size(); job = next++) jobs[job]();
        });
    }
    // get() rethrows a job's exception here; the remaining futures still wait for their threads
    // before `jobs` and `next` are destroyed.
    for (auto& worker : workers) worker.get();
    return 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "{}: {}\n", argv[0], error.what());
    return 1;
}

void AddPart(engine::ModelData::Mesh& mesh, const engine::Surface& surface, int material,
             const std::vector<engine::Vec3>& colours) {
    // Must be read before the positions are appended: with 24 vertices present, the surface's
    // index 0 becomes 24.
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    mesh.parts.push_back({static_cast<std::uint32_t>(mesh.indices.size()),
                          static_cast<std::uint32_t>(surface.indices.size()), material});
    for (std::uint32_t index : surface.indices) mesh.indices.push_back(first + index);
    mesh.positions.insert(mesh.positions.end(), surface.positions.begin(), surface.positions.end());
    mesh.normals.insert(mesh.normals.end(), surface.normals.begin(), surface.normals.end());
    mesh.uvs.insert(mesh.uvs.end(), surface.uvs.begin(), surface.uvs.end());
    for (engine::Vec3 colour : colours) mesh.colors.push_back({colour.x, colour.y, colour.z});
    mesh.colors.resize(mesh.positions.size(), engine::Color::white);
}

}  // namespace tools
