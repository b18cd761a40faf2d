/*
 * Writes the differing bytes of two equally sized states as runs, and replays such runs onto
 * another copy. The making side ends in AppendRun and the replay reads the same layout in
 * ForEachRun, so the two must change together. A gap counts from the end of the run before it, not
 * from the start of the state.
 */
#include "engine/net/wire/Patch.h"

#include <algorithm>

namespace engine::wire {
namespace {

/// Up to this many equal bytes cost no more inside a run than the header of a new one.
constexpr size_t BridgedGap = 3;

void AppendRun(Bytes& patch, size_t gap, ByteView run) {
    AppendUnsigned(patch, gap);
    AppendUnsigned(patch, run.size());
    Append(patch, run);
}

template <class Visit>
void ForEachRun(ByteView patch, size_t stateSize, Visit visit) {
    size_t offset = 0;
    for (Reader in(patch); !in.AtEnd();) {
        // Both limits shrink as the offset grows, so no run can end past the state: at offset 6 of
        // 10, a gap of 1 leaves room for 3 bytes.
        offset += in.Unsigned(stateSize - offset);
        const ByteView run = in.Take(in.Unsigned(stateSize - offset));
        visit(offset, run);
        offset += run.size();
    }
}

}  // namespace

void ByteRange::Include(ByteRange other) {
    if (IsEmpty())
        *this = other;
    else if (!other.IsEmpty())
        *this = {std::min(begin, other.begin), std::max(end, other.end)};
}

Bytes MakePatch(ByteView from, ByteView to) {
    Bytes patch;
    size_t written = 0;
    for (size_t begin = 0; begin < to.size(); ++begin) {
        if (from[begin] == to[begin]) continue;
        size_t end = begin + 1;
        // Differences at bytes 0 and 4 share a run, as three equal bytes are bridged; at 0 and 5
        // they make two.
        for (size_t next = end; next < to.size() && next <= end + BridgedGap; ++next) {
            if (from[next] != to[next]) end = next + 1;
        }
        AppendRun(patch, begin - written, to.subspan(begin, end - begin));
        begin = written = end;
    }
    return patch;
}

Bytes MakePatchFromZero(ByteView state) {
    return MakePatch(Bytes(state.size()), state);
}

Bytes MakePatchOfRange(ByteView state, ByteRange range) {
    Bytes patch;
    if (!range.IsEmpty()) AppendRun(patch, range.begin, state.subspan(range.begin, range.end - range.begin));
    return patch;
}

ByteRange ApplyPatch(std::span<uint8_t> state, ByteView patch) {
    ByteRange spanned;
    // This first walk writes nothing, so a bad run anywhere throws before the second walk touches
    // the state.
    ForEachRun(patch, state.size(),
               [&](size_t offset, ByteView run) { spanned.Include({offset, offset + run.size()}); });
    ForEachRun(patch, state.size(),
               [&](size_t offset, ByteView run) { std::ranges::copy(run, state.data() + offset); });
    return spanned;
}

}  // namespace engine::wire
