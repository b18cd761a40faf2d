#pragma once

#include <functional>
#include <memory>

#include "engine/core/time/Task.h"
#include "engine/net/Authority.h"

namespace engine {

class NetworkComponent;
class SceneObject;

/// A way to the state authority of one shared object: its own network object's, or whatever a layer puts in its place
/// (an identity that a syncer serves). Each function is called only while the object may still exist, and must check
/// that for itself.
struct AuthorityAccess {
    std::function<bool()> holds;    ///< This peer holds it now.
    std::function<void()> request;  ///< Asks for it; the answer comes in a later frame.
    std::function<void()> release;  ///< Gives it up.
    /// Optional. While kept, nothing of this peer gives the authority up behind the hold's back.
    std::function<void(bool)> keep;

    /// The state authority of `object` itself. Nothing is held, asked or given once the object is gone.
    static AuthorityAccess Of(Ref<NetworkObject> object);
    /// That of the network object that `component` belongs to at the time of each call, so it may be made before the
    /// object is spawned.
    static AuthorityAccess Of(Ref<NetworkComponent> component);
};

/// Where a held object sits in the hand that holds it: its pose in the hand's space.
struct HoldOffset {
    /// The offset of `object` in `hand` as they are now.
    static HoldOffset Between(const SceneObject& hand, const SceneObject& object);
    /// Puts `object` where the offset says for `hand` as it is now.
    void Place(SceneObject& object, const SceneObject& hand) const;

    Vec3 position;  ///< Metres in the hand's space (scaled with the hand).
    Quat rotation;
};

/// What becomes of the state authority when the hand lets go. The ways of grabbing differ here, and name the
/// difference rather than write the rule again.
struct ReleaseRule {
    /// Given back: a placed object has nowhere further to go, so another peer may take it without asking.
    bool giveBack = false;
    /// Seconds of game time before it is given back, and only if nobody took the object again meanwhile.
    double giveBackAfter = 0;
    /// Still kept after the release: the peer that threw a body goes on simulating its flight.
    bool stayKept = false;
};

/// One shared object as a hand of this peer holds it: who holds it, where, and whether the authority has come. It is
/// the one record of a held object that every way of sharing a grab keeps, with the one set of rules that ties the
/// state authority to the hand: asked for when the hand closes, followed by a drop when another peer takes it, given
/// back at release as a `ReleaseRule` says. Not a component: each part that shares a grab keeps one beside its own
/// published state. Copies share one record.
class SharedHold {
public:
    enum class Phase {
        Free,
        TakingAuthority,  ///< Held here at once; the authority was asked for and has not come yet.
        Held,
    };

    SharedHold() = default;
    explicit SharedHold(AuthorityAccess authority) { SetAuthority(std::move(authority)); }
    void SetAuthority(AuthorityAccess authority) { state->authority = std::move(authority); }

    /// The hand closed on the object. It is held at once; the authority is asked for unless this peer holds it, and
    /// kept while the object is held.
    void Take(Ref<Component> holder, HoldOffset offset);
    /// `Take`, then the engine's one wait for authority. True when it came in time. The record stays whatever the
    /// answer, so a grab without authority stays this peer's own; a hand that let go meanwhile leaves it free.
    Task<bool> TakeAndAwait(Ref<Component> holder, HoldOffset offset, double seconds = authorityWaitSeconds);
    /// The hand opened.
    void LetGo(ReleaseRule rule = {});
    /// To be called when the authority changed. True when this peer does not hold it while the object is held here,
    /// even while waiting: another peer moves the object now, and the hand must let go.
    bool LostAuthority();

    Phase CurrentPhase() const { return state->phase; }
    bool IsHeld() const { return state->phase != Phase::Free; }
    bool IsTakingAuthority() const { return state->phase == Phase::TakingAuthority; }
    bool HoldsAuthority() const { return state->authority.holds && state->authority.holds(); }
    /// Empty while free, or once the holder is gone.
    Ref<Component> Holder() const { return state->holder; }
    const HoldOffset& Offset() const { return state->offset; }
    /// Seconds of game time since the authority was last asked for.
    double SecondsSinceRequest() const;

private:
    struct State {
        AuthorityAccess authority;
        Phase phase = Phase::Free;
        Ref<Component> holder;
        HoldOffset offset;
        double requestedAt = 0;  ///< Seconds of game time.
        int holds = 0;           ///< Counts the takes, so that a late give-back leaves a new hold alone.
    };

    static Task<> GiveBackLater(std::shared_ptr<State> state, int hold, double seconds);
    static void Keep(State& state, bool keep);

    std::shared_ptr<State> state = std::make_shared<State>();
};

}  // namespace engine
