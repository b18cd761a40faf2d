/*
 * Admits chat clients, keeps track of who is in which channel and passes their messages on.
 * `Update` reads each connection and gives every decoded message to `Handle`, which lets nothing
 * but a greeting through until `Greet` has set a name. Channels point at their members and clients
 * list their channels, so `Join` and `Leave` must change both sides together. A refused client is
 * only marked; the end of `Update` takes it out of its channels and then destroys it.
 */
#include "engine/chat/ChatService.h"

#include <algorithm>
#include <set>

namespace engine {

using namespace chatwire;

// Lives on the heap at a fixed address, because channels keep plain pointers to it while `clients`
// moves its elements about.
struct ChatService::Client {
    std::unique_ptr<Connection> connection;
    ChatCredentials credentials;
    std::optional<std::string> name;  ///< Set once admitted.
    std::string realm;
    std::set<std::string> channels;
    // Once set, no more packets are read from this client and `FindByName` passes it over, so its
    // name is free again.
    bool closing = false;

    void Send(const Message& message) const { connection->Send(Lane::Reliable, Encode(message)); }
    // Does not remove the client: `Update` is still walking through `clients` and its callers hold
    // a reference.
    void Refuse(const std::string& reason) {
        Send(Refused{reason});
        closing = true;
    }
};

namespace {

// Without a separator, realm "ab" with channel "c" and realm "a" with channel "bc" would share one
// key.
std::string ChannelKey(const std::string& realm, const std::string& channel) {
    return realm + '\n' + channel;
}

}  // namespace

ChatService::ChatService(ChatGate& gate, Logger log) : gate(gate), log(std::move(log)) {}

ChatService::~ChatService() = default;

void ChatService::Accept(std::unique_ptr<Connection> connection) {
    auto client = std::make_unique<Client>();
    client->connection = std::move(connection);
    clients.push_back(std::move(client));
}

void ChatService::Update() {
    for (const auto& client : clients) {
        while (!client->closing && !client->connection->Failure()) {
            const auto packet = client->connection->Receive();
            if (!packet) break;
            try {
                Handle(*client, Decode(packet->bytes));
            } catch (const wire::ProtocolError& error) {
                client->Refuse(std::string("The message was malformed: ") + error.what());
            }
        }
    }
    // `Forget` has to come before the client is destroyed, or its channels would point at nothing.
    // During the erasure `clients` may hold emptied pointers, so `Forget` and `Leave` must not
    // search it; they work through the channels' own pointers.
    std::erase_if(clients, [this](const auto& client) {
        const bool gone = client->closing || client->connection->Failure();
        if (gone) Forget(*client);
        return gone;
    });
}

void ChatService::Handle(Client& client, const Message& message) {
    if (const auto* hello = std::get_if<Hello>(&message)) return Greet(client, *hello);
    // The handlers below read `*client.name` without a check and depend on this line.
    if (!client.name) return client.Refuse("Say who you are first.");
    if (const auto* subscribe = std::get_if<chatwire::Subscribe>(&message)) return Join(client, *subscribe);
    if (const auto* unsubscribe = std::get_if<chatwire::Unsubscribe>(&message)) {
        // Leaving a channel that the client is not in changes nothing, yet is confirmed all the
        // same.
        Leave(client, unsubscribe->channel);
        return client.Send(Unsubscribed{unsubscribe->channel});
    }
    if (const auto* publish = std::get_if<chatwire::Publish>(&message)) return Publish(client, *publish);
    if (const auto* whisper = std::get_if<chatwire::Whisper>(&message)) return Whisper(client, *whisper);
    client.Refuse("A client may not send that.");
}

void ChatService::Greet(Client& client, const Hello& hello) {
    if (client.name) return client.Refuse("You are connected already.");
    // Kept beyond the greeting, since the gate is asked about them again for each channel.
    client.credentials = {hello.appId, hello.token, hello.guestId, hello.userId};
    ChatAdmission admission;
    try {
        admission = gate.Admit(client.credentials);
    } catch (const std::exception& error) {
        // The details go to the log, while the client gets a general sentence.
        if (log) log("Chat admission failed: " + std::string(error.what()));
        admission.refusal = "The chat service cannot check your sign-in now.";
    }
    if (admission.refusal) return client.Refuse(*admission.refusal);
    // The account's name wins over the one asked for. Its length counts in bytes, so letters
    // outside ASCII use up more of it.
    std::string name = admission.name.value_or(hello.userId);
    if (name.empty() || name.size() > MaxNameBytes) return client.Refuse("Your chat name is not valid.");
    // An account may chat from several devices; a self-declared name belongs to one connection.
    if (!admission.name && FindByName(admission.realm, name)) return client.Refuse("Your chat name is in use.");
    client.name = std::move(name);
    client.realm = std::move(admission.realm);
    client.Send(Welcome{*client.name});
}

void ChatService::Join(Client& client, const chatwire::Subscribe& subscribe) {
    // The gate comes last and is asked only when the cheap checks pass. A client in 15 channels
    // may join another; one in 16 is turned down.
    const bool allowed = !subscribe.channel.empty() && subscribe.channel.size() <= MaxNameBytes &&
                         client.channels.size() < MaxChannelsPerClient &&
                         gate.MaySubscribe(client.credentials, subscribe.channel);
    // Sent before the history, so the client learns that it is in before the first messages come.
    // A denial is answered too.
    client.Send(Subscribed{subscribe.channel, allowed});
    // A repeated request is confirmed but neither adds the member twice nor sends the history
    // again.
    if (!allowed || client.channels.contains(subscribe.channel)) return;

    Channel& channel = channels[ChannelKey(client.realm, subscribe.channel)];
    // The others are told before the newcomer is added, so it does not hear of its own arrival.
    for (Client* member : channel.members) member->Send(Member{subscribe.channel, *client.name, true});
    channel.members.push_back(&client);
    client.channels.insert(subscribe.channel);

    // A negative count asks for everything. Of 30 kept lines, a request for 50 gives 30 and one
    // for 10 gives the last 10, oldest first.
    const size_t wanted = subscribe.historyCount < 0 ? channel.history.size() : size_t(subscribe.historyCount);
    const size_t count = std::min(wanted, channel.history.size());
    if (count == 0) return;
    Messages batch{.channel = subscribe.channel};
    for (auto line = channel.history.end() - ptrdiff_t(count); line != channel.history.end(); ++line) {
        batch.senders.push_back(line->first);
        batch.texts.push_back(line->second);
    }
    client.Send(batch);
}

void ChatService::Leave(Client& client, const std::string& name) {
    // Erasing doubles as the test for membership. A member's channel was created by `Join` and
    // entries are not removed from `channels`, so `found` needs no check. An empty channel
    // therefore keeps its history.
    if (!client.channels.erase(name)) return;
    const auto found = channels.find(ChannelKey(client.realm, name));
    // Taken out before the others are told, so the one who leaves gets no notice about itself.
    std::erase(found->second.members, &client);
    for (Client* member : found->second.members) member->Send(Member{name, *client.name, false});
}

void ChatService::Publish(Client& client, const chatwire::Publish& publish) {
    // Only a notice: unlike a refusal, it leaves the connection open.
    if (!client.channels.contains(publish.channel)) return client.Send(Notice{2, "Subscribe before you publish."});
    Channel& channel = channels[ChannelKey(client.realm, publish.channel)];
    channel.history.emplace_back(*client.name, publish.text);
    // The 101st message pushes out the oldest.
    if (channel.history.size() > HistoryLength) channel.history.pop_front();
    const Messages batch{publish.channel, {*client.name}, {publish.text}};
    // The publisher is a member too and gets its message back this way.
    for (Client* member : channel.members) member->Send(batch);
}

void ChatService::Whisper(Client& client, const chatwire::Whisper& whisper) {
    // Serves only to learn whether anybody has that name; the loop below does the sending, since
    // several connections may share it.
    Client* target = FindByName(client.realm, whisper.to);
    if (!target) return client.Send(Notice{2, "Nobody called " + whisper.to + " is connected."});
    // Sender first: a message from ann to ben is labelled "ann:ben" at both ends.
    const std::string channel = *client.name + ':' + whisper.to;
    // The body stays out of the log: only the two ends may read it.
    if (log) log("Private message from " + *client.name);
    // If ben is connected twice, ann's message goes out three times: to both of his connections
    // and back to the one she wrote from. Whoever writes to their own name still gets one copy per
    // connection.
    for (const auto& other : clients)
        if (other->name && other->realm == client.realm && (*other->name == whisper.to || other.get() == &client))
            other->Send(WhisperFrom{*client.name, whisper.text, channel});
}

void ChatService::Forget(Client& client) {
    // Walks through a copy, because `Leave` erases from `client.channels`.
    for (const std::string& channel : std::set(client.channels)) Leave(client, channel);
}

// A client that is not admitted yet has no name, which equals no string, so it is not found.
ChatService::Client* ChatService::FindByName(const std::string& realm, const std::string& name) {
    for (const auto& client : clients)
        if (client->name == name && client->realm == realm && !client->closing) return client.get();
    return nullptr;
}

}  // namespace engine
