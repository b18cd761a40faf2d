#pragma once

#include "common/Prelude.h"
#include "engine/http/WebRequest.h"

namespace Quendral::Orvane::Lobby {

struct SessionData {
    void Members(auto member) {
        member("session_code", session_code), member("room_name", room_name), member("title", title);
    }

    std::string session_code, room_name, title;
};

struct SessionList {
    void Members(auto member) { member("sessions", sessions); }

    std::vector<SessionData> sessions;
};

struct ClientInfo {
    void Members(auto member) {
        member("client_id", client_id), member("room_name", room_name), member("session_code", session_code);
        member("title", title);
    }

    int client_id = 0;
    std::string room_name, session_code, title;
};

struct ApiMessage {
    void Members(auto member) { member("message", message); }

    std::string message;
};

/// The client of the older session-lobby service. It handles one request at a time: a call made before the last
/// one's callback has returned throws an `Error`. The organisation -1 means none.
class ServerCommunication : public Component {
public:
    template <class T>
    using OnSuccess = Delegate<void(const T&)>;
    using OnFailure = Delegate<void(const std::string&)>;

    static void Describe(Type<ServerCommunication>& type);

    void GetSessions(OnSuccess<SessionList>, OnFailure, int org_id = -1);
    void PostNewSessionRequest(OnSuccess<ClientInfo>, OnFailure, std::string room_name, std::string title,
                               int org_id = -1);
    void PostJoinSessionRequest(OnSuccess<ClientInfo>, OnFailure, std::string session_code);
    /// These two deliver the reply's `message`, or its whole body if it has none.
    void PostKeepAliveRequest(OnSuccess<std::string>, OnFailure, int client_id);
    void PostLeaveSessionRequest(OnSuccess<std::string>, OnFailure, int client_id);

    const std::string& BaseURL() const { return useTestURL ? TestBaseURL : ServerBaseURL; }
    bool isDone() const { return !webRequest || _isDone; }

    std::string ServerBaseURL = "https://localhost/api/";
    std::string TestBaseURL = "http://localhost:4567/";
    bool useTestURL = true;

private:
    /// A POST if there is a form.
    template <class T>
    void Send(std::string_view path, std::optional<Form> form, OnSuccess<T> onSuccess, OnFailure onFailure);
    template <class T>
    Task<> Run(OnSuccess<T> onSuccess, OnFailure onFailure);

    Shared<WebRequest> webRequest;
    bool _isDone = false;
};

}  // namespace Quendral::Orvane::Lobby
