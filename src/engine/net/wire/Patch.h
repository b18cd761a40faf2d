#pragma once

#include "engine/net/wire/Bytes.h"

/// A patch lists runs of bytes to overwrite in an object's state: gap, length, bytes, and so on.
namespace engine::wire {

struct ByteRange {
    size_t begin = 0;  ///< Byte offset, like the end.
    size_t end = 0;

    bool IsEmpty() const { return begin >= end; }
    void Include(ByteRange other);
};

/// What turns `from` into `to`, which have the same size. Empty when they are equal.
Bytes MakePatch(ByteView from, ByteView to);

/// What turns zeros into `state`.
Bytes MakePatchFromZero(ByteView state);

/// Overwrites `range` whatever it holds.
Bytes MakePatchOfRange(ByteView state, ByteRange range);

/// Returns the range that the patch spans. A bad patch throws ProtocolError and changes nothing.
ByteRange ApplyPatch(std::span<uint8_t> state, ByteView patch);

}  // namespace engine::wire
