#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "services/speech/SpeechWav.h"

namespace services {

/// Turns English speech into words, with the acoustic model, dictionary and language model of an installed model
/// folder. One utterance at a time: callers on other threads wait. Loading the model takes about a second and is done
/// once, by the first caller.
class Recognizer {
public:
    /// The folder that holds "en-us/", "en-us.lm.bin" and "cmudict-en-us.dict".
    explicit Recognizer(std::filesystem::path modelFolder);
    ~Recognizer();

    /// Lower case, words separated by blanks; empty for silence. Throws `std::runtime_error` if the model is missing.
    std::string Transcribe(const Utterance& utterance);
    /// Loads the model now rather than at the first utterance.
    void Prepare();

    /// The model that the distribution installs.
    static std::filesystem::path InstalledModel();

private:
    struct Decoder;

    Decoder& Loaded();

    std::filesystem::path modelFolder;
    std::mutex mutex;
    std::unique_ptr<Decoder> decoder;
};

}  // namespace services
