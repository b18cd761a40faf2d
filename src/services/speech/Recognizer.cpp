/*
 * Feeds whole utterances to one PocketSphinx decoder that is created on first need and then kept.
 * `Prepare` and `Transcribe` both take the mutex and go through the same loading step, so a loaded
 * model is reused and the decoder never sees two utterances at a time. Failures of loading or
 * decoding leave as exceptions.
 */
#include "services/speech/Recognizer.h"

#include <pocketsphinx.h>

#include <stdexcept>

namespace services {

struct Recognizer::Decoder {
    cmd_ln_t* config = nullptr;
    ps_decoder_t* decoder = nullptr;

    ~Decoder() {
        if (decoder) ps_free(decoder);
        if (config) cmd_ln_free_r(config);
    }
};

Recognizer::Recognizer(std::filesystem::path modelFolder) : modelFolder(std::move(modelFolder)) {}

Recognizer::~Recognizer() = default;

std::filesystem::path Recognizer::InstalledModel() {
    return ORVANE_SPEECH_MODEL;
}

// The caller must hold `mutex`, since the check and the assignment of `decoder` are not guarded
// here.
Recognizer::Decoder& Recognizer::Loaded() {
    if (decoder) return *decoder;
    const std::string acoustic = (modelFolder / "en-us").string(), language = (modelFolder / "en-us.lm.bin").string(),
                      dictionary = (modelFolder / "cmudict-en-us.dict").string();
    for (const std::string& path : {acoustic, language, dictionary})
        if (!std::filesystem::exists(path)) throw std::runtime_error("The speech model is missing: " + path);
    // Kept in a local until both steps succeed: if either throws, its destructor frees what
    // exists, `decoder` stays null and the next call tries again.
    auto loaded = std::make_unique<Decoder>();
    // Its own log would go to the terminal; what matters is reported by this class.
    loaded->config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.c_str(), "-lm", language.c_str(), "-dict",
                                 dictionary.c_str(), "-logfn", "/dev/null", "-samprate", "16000", nullptr);
    if (!loaded->config) throw std::runtime_error("The speech recogniser's settings were refused");
    loaded->decoder = ps_init(loaded->config);
    if (!loaded->decoder) throw std::runtime_error("The speech recogniser could not load its model");
    decoder = std::move(loaded);
    return *decoder;
}

void Recognizer::Prepare() {
    const std::scoped_lock lock(mutex);
    Loaded();
}

std::string Recognizer::Transcribe(const Utterance& utterance) {
    static_assert(Utterance::sampleRate == 16000);
    const std::scoped_lock lock(mutex);
    ps_decoder_t* ps = Loaded().decoder;
    if (ps_start_utt(ps) < 0) throw std::runtime_error("The speech recogniser could not start");
    if (!utterance.samples.empty() && ps_process_raw(ps, reinterpret_cast<const int16*>(utterance.samples.data()),
                                                     utterance.samples.size(), FALSE, TRUE) < 0) {
        // Ends the utterance that was started, so that the decoder can start another after the
        // exception.
        ps_end_utt(ps);
        throw std::runtime_error("The speech recogniser could not read the sound");
    }
    ps_end_utt(ps);
    int32 score = 0;
    const char* words = ps_get_hyp(ps, &score);
    // The words belong to the decoder, so they are copied while the lock is still held; no
    // hypothesis gives null.
    return words ? words : "";
}

}  // namespace services
