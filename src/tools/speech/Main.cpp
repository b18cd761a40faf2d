// Speaks each spoken passage given on the command line into the audio file it names, below the folder given first:
//
//     generate-speech OUT content/rooms/training-room/speech/welcome-de.jsonc ...
//
// A passage is a SpeechClip asset: its "spokenText" (or else its "text") is spoken in the language of its voice
// profile, and the sound lands at OUT/<its "audioClip">.

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>

#include "engine/core/Error.h"
#include "engine/core/Json.h"
#include "engine/core/storage/Files.h"

extern char** environ;

namespace tools::speech {
namespace {

namespace fs = std::filesystem;
using engine::Error;
using engine::Json;
using engine::JsonSyntax;

/// The voice profile's language as espeak-ng names its voices: "de-DE" speaks as "de".
std::string VoiceOf(const Json& passage, const fs::path& file) {
    std::string language = "de-DE";
    if (const Json* profile = passage.Find("voiceProfile"); profile && profile->IsString()) {
        const fs::path path = file.parent_path() / (profile->AsString() + ".jsonc");
        const auto text = engine::ReadFile(path);
        if (!text) throw Error("{}: there is no voice profile {}", file.string(), path.string());
        const Json voice = Json::Parse(*text, path.string(), JsonSyntax::WithComments);
        if (const Json* code = voice.Find("languageCode")) language = code->AsString();
    }
    const std::string base = language.substr(0, language.find('-'));
    return base == "en" ? "en-gb" : base;
}

/// No shell comes between: the text goes to espeak-ng as one argument.
void Speak(const std::string& voice, const std::string& text, const fs::path& wav) {
    std::vector<std::string> words{"espeak-ng", "-v", voice, "-s", "150", "-w", wav.string(), "--", text};
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, "espeak-ng", nullptr, nullptr, arguments.data(), environ) != 0) {
        throw Error("espeak-ng could not be started; scripts/packages.txt lists it");
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw Error("espeak-ng failed on {}", wav.string());
}

void Generate(const fs::path& out, const fs::path& file) {
    const auto text = engine::ReadFile(file);
    if (!text) throw Error("cannot read {}", file.string());
    const Json passage = Json::Parse(*text, file.string(), JsonSyntax::WithComments);
    const Json* clip = passage.Find("audioClip");
    if (!clip || !clip->IsString()) return;
    const Json* spoken = passage.Find("spokenText");
    const std::string said = spoken && spoken->IsString() ? spoken->AsString() : passage["text"].AsString();
    const fs::path wav = out / clip->AsString();
    fs::create_directories(wav.parent_path());
    Speak(VoiceOf(passage, file), said, wav);
}

}  // namespace
}  // namespace tools::speech

int main(int argc, char** argv) try {
    if (argc < 2) throw engine::Error("usage: generate-speech OUT PASSAGE...");
    for (int i = 2; i < argc; ++i) tools::speech::Generate(argv[1], argv[i]);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "generate-speech: %s\n", error.what());
    return 1;
}
