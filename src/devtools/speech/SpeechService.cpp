#include "devtools/speech/SpeechService.h"

#include "engine/http/WebRequest.h"

namespace Orvane::Speech {

std::string Authentication::Masked() const {
    if (apiKey.empty()) return "(none)";
    // Enough to tell two keys apart, far too little to use one.
    return "••••••••" + (apiKey.size() >= 16 ? apiKey.substr(apiKey.size() - 4) : std::string());
}

SpeechClient::SpeechClient(std::string address, Authentication authentication)
    : address(std::move(address)), authentication(std::move(authentication)) {}

Task<std::string> SpeechClient::CreateTranscriptionAsText(TranscriptionRequest request) const {
    if (address.empty()) throw Error("No speech-to-text service is configured");
    Form form;
    form.Add("response_format", request.responseFormat);
    form.AddFile("file", std::move(request.audio), request.fileName);
    const auto web = WebRequest::Post(address + "transcriptions", form);
    web->SetHeader("Authorization", "Key " + authentication.apiKey);
    web->SetHeader("X-Organization", authentication.organization);
    co_await web->Send();
    if (!web->Succeeded()) throw Error("{}", web->ErrorText());
    const Json reply = Json::Parse(web->Body(), "the transcript");
    if (!reply["text"].IsString()) throw Error("The service answered without a transcript");
    co_return reply["text"].AsString();
}

}  // namespace Orvane::Speech
