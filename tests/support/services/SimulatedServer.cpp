#include "support/services/SimulatedServer.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/storage/Files.h"
#include "engine/scene/Engine.h"
#include "services/Deployment.h"

namespace engine {

namespace {

std::unique_ptr<Context> MakeServerContext() {
    Context* previous = Context::HasCurrent() ? &Context::Current() : nullptr;
    auto context = std::make_unique<Context>();
    Service<Log>().printToTerminal = false;
    Service<Log>().OnEntry.Subscribe([](const LogEntry& entry) {
        if (entry.level == LogLevel::Error) ADD_FAILURE() << "The server failed: " << entry.text;
    });
    if (previous) previous->MakeCurrent();
    return context;
}

}  // namespace

SimulatedServer::SimulatedServer(Shared<Clock> clock, std::vector<std::filesystem::path> contentFolders,
                                 std::uint64_t seed)
    : context(MakeServerContext()), random(seed) {
    settings = {.dataFolder = folder.Path(),
                .contentFolders = contentFolders.empty() ? DefaultContentFolders() : std::move(contentFolders),
                .origin = "https://127.0.0.1:7443",
                .clock = std::move(clock),
                .flushToDisk = false};
    settings.random = [this](std::size_t count) {
        std::string bytes(count, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random.Next());
        return bytes;
    };
    settings.announce = [this](const std::string& line) { announcements.push_back(line); };
    Start();
}

void SimulatedServer::Update() {
    if (sessions) sessions->Update(settings.clock->Now());
    if (chat) chat->Update();
}

void SimulatedServer::Start() {
    if (backend) return;
    const Context::Scope scope(*context);
    services::LoadDeploymentSecrets(settings);
    services::LoadMailServer(settings);
    backend.emplace(settings);
    services::WriteDeployment(settings, backend->ClientSettings(), {"127.0.0.1", 7444, 7445}, "");
    StartSessions();
}

void SimulatedServer::Stop() {
    StopSessions();
    backend.reset();
}

void SimulatedServer::StartSessions() {
    if (!sessions) sessions.emplace(backend.value());
    if (!chat) chat.emplace(chatGate.emplace(backend.value(), settings.chatAppId));
}

void SimulatedServer::StopSessions() {
    sessions.reset();
    chat.reset();
    chatGate.reset();
}

Shared<SimulatedHttp> SimulatedServer::NewTransport() {
    return std::make_shared<SimulatedHttp>([this](const HttpRequest& request) { return Handle(request); });
}

Shared<SimulatedLink> SimulatedServer::NewLink() {
    const auto accept = [this](std::unique_ptr<Connection> connection) {
        if (sessions) sessions->Accept(std::move(connection));
    };
    return std::make_shared<SimulatedLink>([clock = settings.clock] { return clock->Now(); }, accept, random.Next64());
}

Shared<SimulatedLink> SimulatedServer::NewChatLink() {
    const auto accept = [this](std::unique_ptr<Connection> connection) {
        if (chat) chat->Accept(std::move(connection));
    };
    return std::make_shared<SimulatedLink>([clock = settings.clock] { return clock->Now(); }, accept, random.Next64());
}

Json SimulatedServer::Deployment() const {
    return Json::Parse(ReadFile(DataFolder() / "deployment.json").value());
}

std::string SimulatedServer::CodeFor(std::string_view email) const {
    const std::string start = fmt::format("Mail for {} is in ", email);
    for (const std::string& line : std::views::reverse(announcements)) {
        if (!line.starts_with(start)) continue;
        for (const std::string& mailLine : Split(ReadFile(line.substr(start.size())).value(), '\n')) {
            if (mailLine.starts_with("Code: ")) return mailLine.substr(6);
        }
    }
    throw Error("No code was sent to {}", email);
}

std::string SimulatedServer::SeminarCode() const {
    for (const std::string& line : announcements) {
        if (line.starts_with("Seminar code")) return line.substr(line.rfind(' ') + 1);
    }
    throw Error("The server offers no seminar");
}

SimulatedServer::Reply SimulatedServer::Call(std::string_view token, std::string method, std::string_view path,
                                             const Form& form, std::string_view guestId) {
    const Form::Encoded encoded = form.Encode();
    const std::string base = path.starts_with("https://") ? "" : settings.origin + "/api/v1/";
    HttpRequest request{std::move(method), base + std::string(path), {}, encoded.body};
    request.headers.Set("Content-Type", encoded.contentType);
    if (!token.empty()) request.headers.Set("Authorization", fmt::format("Token {}", token));
    if (!guestId.empty()) request.headers.Set("X-Guest-Id", guestId);
    return Send(request);
}

SimulatedServer::Reply SimulatedServer::Send(const HttpRequest& request) {
    const HttpResponse response = Handle(request).value();
    const bool isJson = response.headers.Get("Content-Type") == "application/json";
    return {isJson ? Json::Parse(response.body) : Json(), response.status, response.body};
}

std::string SimulatedServer::SignUp(const std::string& name) {
    const std::string email = ToLower(name) + "@example.org";
    Call(GuestToken(), "POST", "userinfos/register", Form().Add("email", email));
    const Reply reply =
        Call(GuestToken(), "POST", "userinfos/finish_registration", Form().Add("registration_key", CodeFor(email)));
    const std::string token = reply.json.At("auth_token").AsString();
    Call(token, "PUT", "userinfos/update",
         Form().Add("app_user[username]", name).Add("app_user[unique_username]", name));
    return token;
}

std::optional<HttpResponse> SimulatedServer::Handle(const HttpRequest& request) {
    if (!backend) return std::nullopt;
    const Context::Scope scope(*context);
    return backend->Handle(request, peer);
}

}  // namespace engine
