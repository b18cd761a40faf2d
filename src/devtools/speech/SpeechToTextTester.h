#pragma once

#include "devtools/Prelude.h"
#include "devtools/speech/SpeechService.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/device/SoundDevice.h"
#include "engine/ui/graphics/Text.h"
#include "engine/ui/widgets/Button.h"

namespace Orvane {

/// Records an utterance from the default microphone while its button is toggled on, and sends it as a 16-bit PCM
/// WAV file to the speech-to-text service; the transcript is logged and shown. The service's key and organisation
/// come from the preference "Orvane.SpeechService.ApiKey" (and ".Organization"), or else from the deployment; the key
/// is shown masked and never logged. A recording holds at most 30 s.
class SpeechToTextTester : public Component {
public:
    static void Describe(Type<SpeechToTextTester>& type);

    static constexpr const char* PPREF_API_KEY = "Orvane.SpeechService.ApiKey";
    static constexpr const char* PPREF_ORGANIZATION = "Orvane.SpeechService.Organization";
    static constexpr double maxSeconds = 30;

    void ToggleRecording();
    void StartRecording();
    void StopRecording();
    void UpdateButtonText();
    bool IsRecording() const { return isRecording; }

    /// Sends the clip and shows its transcript; a failure is logged and shown in `statusText`.
    Task<> TranscribeAudioAsync(Shared<AudioClip> clip);

    /// The clip as a WAV file: the 44-byte header, then each sample times 32767, cut towards zero.
    static std::string AudioClipToWAV(const AudioClip& clip);
    static std::string GetWavHeader(int sampleRate, int channels, std::uint32_t dataLength);

    /// What the service is called with: the key from the preferences or the deployment, and the organisation from
    /// `organizationID`, else from there too.
    Speech::Authentication Account() const;

    Ref<ui::Button> recordButton;
    Ref<ui::Text> buttonText;         ///< Optional.
    Ref<ui::Text> transcriptionText;  ///< The latest transcript.
    Ref<ui::Text> statusText;         ///< Optional: what is going on, and what went wrong.
    Ref<ui::Text> keyText;            ///< Optional: the masked key.
    /// The organisation of the service's account; empty for the preference or the deployment. The key is never a
    /// field: it would lie in the scene file in clear.
    std::string organizationID;
    int recordingFrequency = 16000;  ///< Hz.

    Shared<AudioClip> recordedClip;  ///< The last recording.

private:
    void OnStart() override;
    void OnFrame() override;
    void ShowStatus(const std::string& text);

    bool isRecording = false;
    std::unique_ptr<Recording> microphone;
    std::vector<float> buffer;  ///< Of the current recording.
};

}  // namespace Orvane
