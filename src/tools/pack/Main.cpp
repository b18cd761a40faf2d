/*
 * Command line tool with two subcommands. `pack` writes each folder as a bundle with a manifest
 * beside it; `check` sets up just enough of the engine to build the content, and prints what is
 * wrong. The exit code tells scripts whether it worked: faults and exceptions both give 1.
 */
#include <CLI/CLI.hpp>

#include "app/Types.h"
#include "engine/core/Text.h"
#include "engine/core/storage/Files.h"
#include "engine/scene/Engine.h"
#include "engine/scene/content/Bundle.h"
#include "engine/scene/content/ContentFault.h"
#include "tools/pack/ContentCheck.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

void Pack(const fs::path& folder, const fs::path& output) {
    Library library;
    library.AddFolder(folder);
    FileMap files;
    for (const std::string& path : library.List("")) files[path] = library.Bytes(path);
    // The canonical path has a real last part even for `.` or a trailing slash, where `filename`
    // alone would give no usable name.
    const std::string name = fs::canonical(folder).filename(), zip = Bundle::Pack(files);
    WriteFile(output / name, zip);
    // Made from the very bytes written above, so the two files belong together.
    WriteFile(output / (name + ".manifest"), Bundle::Manifest(name, zip));
}

bool Check(const fs::path& folder) {
    // Only the types are wanted: no window, no sound, no network.
    const auto types = Orvane::AllTypes();
    // The context and its registry come before the content is added and checked, as the checker
    // looks up types through Service.
    Context context;
    context.Provide<Registry>(types);
    ContentFaults::refuse() = true;
    Service<Library>().AddFolder(folder);
    // Built-in folders are added too, so that content can refer to what is in them.
    for (const auto& builtIn : DefaultContentFolders()) Service<Library>().AddFolder(builtIn);

    const tools::ContentReport report = tools::CheckContent();
    // Unused types are only mentioned; they do not make the check fail.
    if (!report.unusedTypes.empty()) fmt::print("No content uses: {}\n", Join(report.unusedTypes, ", "));
    for (const std::string& fault : report.faults) fmt::print(stderr, "{}\n", fault);
    fmt::print("{} faults in {}\n", report.faults.size(), folder.string());
    return report.faults.empty();
}

}  // namespace

int main(int argc, char** argv) try {
    CLI::App program("Packs and checks Orvane content.", "orvane-pack");
    std::vector<fs::path> folders;
    fs::path output, content;
    auto* pack = program.add_subcommand("pack", "Turn each folder into a bundle of its name, with a manifest");
    pack->add_option("folders", folders)->required()->check(CLI::ExistingDirectory);
    pack->add_option("-o,--output", output, "Where the bundles go")->required();
    auto* check = program.add_subcommand("check", "Find mistakes in scenes, templates and assets");
    check->add_option("folder", content)->required()->check(CLI::ExistingDirectory);
    program.require_subcommand(1);
    // Returns from main by itself on wrong arguments or a request for help.
    CLI11_PARSE(program, argc, argv);

    // Exactly one subcommand was given. Under `check` the list of folders is empty and nothing is
    // packed; under `pack` the test below stops at `*check`.
    for (const fs::path& folder : folders) Pack(folder, output);
    return *check && !Check(content) ? 1 : 0;
} catch (const std::exception& error) {
    fmt::print(stderr, "orvane-pack: {}\n", error.what());
    return 1;
}
