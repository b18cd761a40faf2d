/*
 * Runs delayed resets of networked objects as coroutines. A reset waits out its delay, obtains
 * authority over the object, puts snappables back first and the remaining state holders after
 * them, and raises OnReset last. A resetter hosts that same routine on itself for the objects its
 * subclass lists, and counts the running ones to answer IsResetting.
 */
#include "sdk/reset/Resetters.h"

#include "engine/core/Finally.h"
#include "sdk/adapters/SnapAdapters.h"
#include "sdk/identity/Companions.h"

namespace Quendral::Orvane {
namespace {

constexpr float resetWaitTime = 2;

template <class T>
void DescribeResets(Type<T>& type) {
    type.Operation("DoReset", +[](T& self) { self.DoReset(); });
    type.Operation("DoResetAfter", +[](T& self, float delay) { self.DoReset(delay); });
}

}  // namespace

void OrvaneNetworkResettable::Describe(Type<OrvaneNetworkResettable>& type) {
    type.Field("OnReset", &OrvaneNetworkResettable::OnReset);
    DescribeResets(type);
}

void OrvaneNetworkResettable::DoReset(float delay) {
    if (Owner().ActiveInHierarchy()) return void(StartRoutine(ResetRoutine(delay)));
    Log::Error(this,
               "Resetting inactive objects directly through OrvaneNetworkResettable is not supported. Use "
               "OrvaneNetworkChildrenResetter or OrvaneNetworkListResetter, which also handle inactive objects.");
}

Routine OrvaneNetworkResettable::ResetRoutine(float delay) {
    isResetting = true;
    // Clears the flag on the early exit below as well, so a reset that gave up does not count as
    // running. The delay itself does count.
    const Finally finished([this] { isResetting = false; });
    co_await Seconds(delay);

    // An object without an identity needs no authority and goes straight on.
    if (const auto identity = GetComponent<OrvaneNetworkIdentity>();
        identity && !co_await identity->WaitForAuthority(resetWaitTime)) {
        Log::Error(this, "Failed to get authority for reset");
        co_return;
    }
    co_await ResetSnappables();
    for (const auto& holder : GetComponents<IResettable>()) {
        // ResetSnappables has already put these back.
        if (!holder.As<OrvaneNetworkSnappable>()) holder->ResetObject();
    }
    OnReset.Raise();
}

Routine OrvaneNetworkResettable::ResetSnappables() {
    std::vector<Ref<OrvaneNetworkSnapfield>> fields;
    for (const auto& adapter : GetComponents<OrvaneNetworkSnappable>()) {
        const auto holding = adapter->snappable().CurrentSnapField();
        const auto field = holding ? holding->GetComponent<OrvaneNetworkSnapfield>() : nullptr;
        if (field) fields.emplace_back(field)->identity().RequestAuthority();
    }
    // A field that has gone during the wait counts as obtained, so it cannot hold up the others.
    // With no fields the condition holds at once.
    const auto obtained = [](const auto& field) { return !field || field->identity().HasAuthority(); };
    co_await Until([&] { return std::ranges::all_of(fields, obtained); }, resetWaitTime);
    // The result of the wait is not consulted, so the adapters are reset after a timeout too.
    for (const auto& adapter : GetComponents<OrvaneNetworkSnappable>()) adapter->ResetObject();
}

void OrvaneNetworkResetter::Describe(Type<OrvaneNetworkResetter>& type) {
    DescribeResets(type);
}

void OrvaneNetworkResetter::OnCreate() {
    if (!OrvaneRuntimeData::IsEmulator()) return;
    for (const auto& resettable : ObjectsToReset()) {
        if (!resettable) continue;
        for (const auto& holder : resettable->GetComponents<IResettable>()) holder->SetCurrentStateAsOriginal();
    }
}

void OrvaneNetworkResetter::DoReset(float delay) {
    for (const auto& resettable : ObjectsToReset()) {
        if (resettable) StartRoutine(Run(resettable, delay));
    }
}

Routine OrvaneNetworkResetter::Run(Ref<OrvaneNetworkResettable> resettable, float delay) {
    // Three objects being reset make this 3, and IsResetting stays true until the last one has
    // brought it back to 0.
    ++numCoroutinesRunning;
    const Finally finished([this] { --numCoroutinesRunning; });
    co_await resettable->ResetRoutine(delay);
}

void OrvaneNetworkListResetter::Describe(Type<OrvaneNetworkListResetter>& type) {
    type.Base<OrvaneNetworkResetter>();
    type.Field("resettables", &OrvaneNetworkListResetter::resettables);
}

}  // namespace Quendral::Orvane
