/*
 * Records network events as plain strings, so that tests can compare what each peer saw and in
 * which order. Lifecycle callbacks, changes of `count` and `record`, and the remote calls that
 * carry a word all end in `Note`, which stores the text and raises `OnEvent`. Most notes include
 * the current `count`, which shows the state a peer had when the event reached it. `ProbeSession`
 * registers the component and supplies templates that contain it.
 */
#pragma once

#include "engine/net/NetworkTransform.h"
#include "engine/net/NetworkedCollections.h"
#include "engine/net/NetworkedRef.h"
#include "support/net/TestSession.h"

namespace engine {

/// A network component that has one of everything and notes what happens to it.
class Probe : public NetworkComponent {
public:
    struct Record {
        bool flag = false;
        double exact = 0;
        FixedText<4> name;
        Quantised<Vec3> place;
    };

    // Only `count` and `record` have change callbacks; changes to the other fields leave no note.
    static void Describe(Type<Probe>& type) {
        type.Base<NetworkComponent>();
        type.Field("count", &Probe::count).OnChange(&Probe::OnCountChanged);
        type.Field("level", &Probe::level);
        type.Field("text", &Probe::text);
        type.Field("record", &Probe::record).OnChange(&Probe::OnRecordChanged);
        type.Field("points", &Probe::points);
        type.Field("list", &Probe::list);
        type.Field("table", &Probe::table);
        type.Field("other", &Probe::other);
        DescribeRemoteCall(type, &Probe::Add, CallTo::StateAuthority);
        DescribeRemoteCall(type, &Probe::Shout, CallTo::All, CallFrom::StateAuthority);
        DescribeRemoteCall(type, &Probe::Tell, CallTo::Others);
        DescribeRemoteCall(type, &Probe::Whisper, CallTo::Player, CallFrom::InputAuthority);
    }

    // Adds in unsigned arithmetic, so overflow wraps instead of being undefined. A negative amount
    // works too: 5 and -2 give 3. The call leaves no note of its own; its effect shows through the
    // change of `count`.
    void Add(int8_t amount) { count = int(unsigned(count) + amount); }
    void Shout(const std::string& word) { Hear("shout", word); }
    void Tell(const std::string& word) { Hear("tell", word); }
    void Whisper(const std::string& word) { Hear("whisper", word); }

    // Empties the list, so each call returns only what happened since the last one.
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    Networked<int> count;
    Networked<Quantised<float>> level;
    Networked<FixedText<3>> text;
    Networked<Record> record;
    NetworkedArray<Vec3, 1000> points;
    NetworkedList<PlayerId, 3> list;
    NetworkedDictionary<FixedText<8>, bool, 2> table;
    NetworkedRef<Probe> other;

    std::vector<std::string> events;
    Event<const std::string&> OnEvent;

private:
    void OnSpawned() override { Note(fmt::format("spawned with {}", count.Get())); }
    void OnDespawned() override { Note(fmt::format("despawned with {}", count.Get())); }
    void OnStateAuthorityChanged() override {
        // "lost" says only that this peer lacks the authority now, not that it held it before.
        Note(fmt::format("{} with {}", HasStateAuthority() ? "gained" : "lost", count.Get()));
    }
    void OnCountChanged() { Note(fmt::format("{} -> {}", count.Previous(), count.Get())); }
    void OnRecordChanged() { Note("record"); }

    void Hear(std::string_view kind, const std::string& word) {
        // A call reads like "shout hi from 2 with 5": the kind, the word, the sender's number and
        // this peer's count.
        Note(fmt::format("{} {} from {} with {}", kind, word, CallSender().value, count.Get()));
    }
    void Note(const std::string& event) {
        // Stored before the event is raised, so a listener that calls `TakeEvents` already finds
        // it.
        events.push_back(event);
        OnEvent.Raise(event);
    }
};

/// A session whose peers know the templates "probe", "five", "nest" and "mover".
class ProbeSession : public TestSession {
public:
    explicit ProbeSession(uint64_t seed = 1, std::function<void(Registry&)> more = {})
        : TestSession(
              [more](Registry& registry) {
                  // The callback holds its own copy of `more`, so it stays valid after the
                  // constructor's argument is gone.
                  registry.Add<Probe>();
                  // Calling an empty std::function would throw.
                  if (more) more(registry);
              },
              seed) {
        AddFile("probe.jsonc", R"({ "NetworkObject": {}, "Probe": {} })");
        AddFile("five.jsonc", R"({ "NetworkObject": {}, "Probe": { "count": 5 } })");
        AddFile("mover.jsonc", R"({ "NetworkObject": {}, "Probe": {}, "NetworkTransform": {} })");
        // Nests network objects: a mover as the root, with a plain probe "Left" and "Right", whose
        // count starts at 5.
        AddFile("nest.jsonc", R"({ "template": "mover", "children": [
            { "template": "probe", "name": "Left" }, { "template": "five", "name": "Right" }] })");
    }
};

}  // namespace engine
