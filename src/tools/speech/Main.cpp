// Speaks the text of each spoken-passage asset given and writes it to sounds/speech/NAME.wav below the folder given.
// The language comes from the asset file's name: "welcome-de.jsonc" is German, "welcome-en.jsonc" English.

#include <spawn.h>
#include <sys/wait.h>

#include "engine/audio/Samples.h"
#include "engine/core/Error.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/storage/Files.h"

extern char** environ;

namespace tools::speech {
namespace {

namespace fs = std::filesystem;

std::string VoiceOf(const std::string& name) {
    if (name.ends_with("-de")) return "de";
    if (name.ends_with("-en")) return "en-gb";
    throw engine::Error("{}: the name must end in -de or -en", name);
}

/// Runs the synthesiser without a shell, so that no text can become a command.
void Speak(const std::string& voice, const std::string& text, const fs::path& wav) {
    std::vector<std::string> words{"espeak-ng", "-v", voice, "-s", "150", "-w", wav.string(), "--", text};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "espeak-ng", nullptr, nullptr, argv.data(), environ) != 0)
        throw engine::Error("espeak-ng could not be started; is it installed?");
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw engine::Error("espeak-ng failed on {}", wav.string());
}

}  // namespace
}  // namespace tools::speech

int main(int argumentCount, char** arguments) try {
    using namespace tools::speech;
    if (argumentCount < 2) throw engine::Error("Usage: generate-speech CONTENT_FOLDER SPEECH_CLIP.jsonc...");
    const fs::path out = fs::path(arguments[1]) / "sounds" / "speech";
    fs::create_directories(out);
    for (int i = 2; i < argumentCount; ++i) {
        const fs::path file = arguments[i];
        const auto text = engine::ReadFile(file);
        if (!text) throw engine::Error("{} cannot be read", file.string());
        const engine::Json clip = engine::Json::Parse(*text, file.string());
        const std::string name = file.stem().string();
        const fs::path raw = out / (name + ".raw.wav");
        Speak(VoiceOf(name), clip["text"].AsString(), raw);
        // Written again by the engine's own encoder, so that every clip has the same form.
        const auto bytes = engine::ReadFile(raw);
        engine::WriteFile(out / (name + ".wav"), engine::EncodeWav(engine::DecodeWav(*bytes)));
        fs::remove(raw);
    }
} catch (const std::exception& exception) {
    engine::Log::Exception(exception);
    return 1;
}
