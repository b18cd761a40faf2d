/*
 * Captures microphone samples while a toggle is on and, once it goes off, packs them into a WAV
 * file in memory and sends that to a speech-to-text service. OnFrame moves fresh samples into the
 * buffer, StopRecording turns the buffer into a clip, and TranscribeAudioAsync encodes the clip
 * and awaits the answer. The flag isRecording decides what a toggle does, what the button says and
 * whether OnFrame reads. The request is not waited for, so a new recording can begin before the
 * answer is in.
 */
#include "devtools/speech/SpeechToTextTester.h"

#include "backend/CustomizationSetting.h"
#include "engine/audio/Microphones.h"
#include "engine/core/storage/Preferences.h"

namespace Orvane {
namespace {

// Appends the lowest `size` bytes of the value, low byte first, as WAV files want them: 32036 in
// four bytes becomes 24 7D 00 00.
void Put(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(char(value >> (8 * i)));
}

}  // namespace

void SpeechToTextTester::Describe(Type<SpeechToTextTester>& type) {
    type.Field("recordButton", &SpeechToTextTester::recordButton);
    type.Field("buttonText", &SpeechToTextTester::buttonText);
    type.Field("transcriptionText", &SpeechToTextTester::transcriptionText).Required();
    type.Field("statusText", &SpeechToTextTester::statusText);
    type.Field("keyText", &SpeechToTextTester::keyText);
    type.Field("organizationID", &SpeechToTextTester::organizationID);
    type.Field("recordingFrequency", &SpeechToTextTester::recordingFrequency);
    type.Operation("ToggleRecording", &SpeechToTextTester::ToggleRecording);
}

Speech::Authentication SpeechToTextTester::Account() const {
    const CustomizationSetting& setting = CustomizationLoader::Setting();
    const std::string organization = Preferences::GetString(PPREF_ORGANIZATION, setting.speechServiceOrganization);
    return {Preferences::GetString(PPREF_API_KEY, setting.speechServiceApiKey),
            organizationID.empty() ? organization : organizationID};
}

void SpeechToTextTester::OnStart() {
    if (!recordButton) return Log::Error(this, "Record Button is not assigned.");
    recordButton->OnClick.Subscribe(this, &SpeechToTextTester::ToggleRecording);
    UpdateButtonText();
    if (keyText) keyText->SetText("API key: " + Account().Masked());
}

void SpeechToTextTester::ToggleRecording() {
    isRecording ? StopRecording() : StartRecording();
    // Comes after the switch, so a start that found no microphone leaves the label at "Start
    // Recording".
    UpdateButtonText();
}

void SpeechToTextTester::UpdateButtonText() {
    if (buttonText) buttonText->SetText(isRecording ? "Stop Recording" : "Start Recording");
}

void SpeechToTextTester::ShowStatus(const std::string& text) {
    if (statusText) statusText->SetText(text);
}

void SpeechToTextTester::StartRecording() {
    microphone = Microphones::Open("", recordingFrequency);
    buffer.clear();
    if (!microphone) {
        Log::Error(this, "There is no microphone to record with");
        return ShowStatus("There is no microphone to record with.");
    }
    isRecording = true;
    Log::Info(this, "Recording started.");
    ShowStatus("Recording...");
}

void SpeechToTextTester::OnFrame() {
    if (!isRecording) return;
    // At 16000 Hz the limit is 30 * 16000 = 480000 samples; what comes after that is read and
    // dropped, and the recording stays on until it is toggled. The frequency must not be lowered
    // meanwhile, since the subtraction is unsigned.
    const size_t room = size_t(maxSeconds * recordingFrequency) - buffer.size();
    std::vector<float> fresh = microphone->Read();
    buffer.insert(buffer.end(), fresh.begin(), fresh.begin() + std::ptrdiff_t(std::min(room, fresh.size())));
}

void SpeechToTextTester::StopRecording() {
    isRecording = false;
    if (microphone) OnFrame();
    microphone.reset();
    if (buffer.empty()) {
        Log::Error(this, "Recording failed. No audio captured.");
        return ShowStatus("Recording failed. No audio captured.");
    }
    recordedClip = std::make_shared<AudioClip>(Samples{recordingFrequency, 1, std::move(buffer)});
    recordedClip->name = "RecordedClip";
    buffer = {};
    Log::Info(this, "Recording stopped.");
    TranscribeAudioAsync(recordedClip);
}

// The clip is taken by value, so it survives the wait even if a newer recording replaces
// `recordedClip`.
Task<> SpeechToTextTester::TranscribeAudioAsync(Shared<AudioClip> clip) {
    std::string wav = AudioClipToWAV(*clip);
    Log::Info(this, "Sending {} bytes ({:.1f} s) for transcription", wav.size(), clip->Seconds());
    ShowStatus(fmt::format("Transcribing {:.1f} s ({} bytes)...", clip->Seconds(), wav.size()));
    const Speech::SpeechClient client(CustomizationLoader::Setting().speechServiceURL, Account());
    std::string transcript;
    try {
        transcript = co_await client.CreateTranscriptionAsText({.audio = std::move(wav)});
    } catch (const std::exception& error) {
        if (IsDestroyed()) co_return;
        Log::Error(this, "Error during transcription: {}", error.what());
        co_return ShowStatus(fmt::format("Error during transcription: {}", error.what()));
    }
    // The component may have been destroyed during the wait, so success and failure both check
    // before they touch its texts.
    if (IsDestroyed()) co_return;
    Log::Info(this, "{}", transcript);
    transcriptionText->SetText(transcript);
    ShowStatus(fmt::format("Transcribed {:.1f} s.", clip->Seconds()));
}

std::string SpeechToTextTester::GetWavHeader(int sampleRate, int channels, std::uint32_t dataLength) {
    std::string header = "RIFF";
    // The RIFF size leaves out the first 8 of the 44 header bytes, hence 36. One second of 16000
    // Hz mono has 32000 data bytes, so 32036 stands here, the byte rate is 32000 and a sample
    // frame takes 2 bytes.
    Put(header, dataLength + 36, 4);
    header += "WAVEfmt ";
    Put(header, 16, 4);
    Put(header, 1, 2);
    Put(header, std::uint32_t(channels), 2);
    Put(header, std::uint32_t(sampleRate), 4);
    Put(header, std::uint32_t(sampleRate * channels * 16 / 8), 4);
    Put(header, std::uint32_t(channels * 16 / 8), 2);
    Put(header, 16, 2);
    header += "data";
    Put(header, dataLength, 4);
    return header;
}

std::string SpeechToTextTester::AudioClipToWAV(const AudioClip& clip) {
    const Samples& samples = *clip.samples;
    std::string wav = GetWavHeader(samples.sampleRate, samples.channels, std::uint32_t(samples.values.size() * 2));
    wav.reserve(wav.size() + samples.values.size() * 2);
    // Clamping comes first, as a louder value would not fit 16 bits. 0.5 gives 16383, and -1 gives
    // -32767, which is written in two's complement as 01 80.
    for (const float value : samples.values)
        Put(wav, std::uint32_t(std::int16_t(std::clamp(value, -1.f, 1.f) * 32767)), 2);
    return wav;
}

}  // namespace Orvane
