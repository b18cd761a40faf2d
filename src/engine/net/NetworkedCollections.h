#pragma once

#include "engine/net/Networked.h"

namespace engine {

/// A fixed number of networked elements, all zero at first. Only those that change are sent.
template <class Element, size_t Length>
class NetworkedArray : public Networked<std::array<Element, Length>> {
public:
    static constexpr int Size() { return Length; }

    // An index out of range throws.
    const ValueOf<Element>& operator[](size_t index) const { return this->Get().at(index); }
    void Set(size_t index, const ValueOf<Element>& element) {
        this->template Write<Element>(this->value.at(index), element);
    }

    auto begin() const { return this->Get().begin(); }
    auto end() const { return this->Get().end(); }
};

/// The kind of a list's state: a count, and room for `Capacity` elements.
template <class Element, size_t Capacity>
class ListOf {
public:
    ListOf() = delete;
};

template <class Element, size_t Capacity>
struct StateCodec<ListOf<Element, Capacity>> {
    using Value = std::vector<ValueOf<Element>>;
    static constexpr size_t size = sizeof(uint32_t) + Capacity * StateCodec<Element>::size;  ///< Bytes.

    static void Store(const Value& list, uint8_t* bytes) {
        if (list.size() > Capacity) throw Error("A networked collection has room for only {} entries", Capacity);
        std::fill_n(bytes, size, 0);
        StateCodec<uint32_t>::Store(uint32_t(list.size()), bytes);
        for (size_t i = 0; i < list.size(); ++i) StateCodec<Element>::Store(list[i], bytes + Offset(i));
    }
    static Value Load(const uint8_t* bytes) {
        Value list(std::min<size_t>(StateCodec<uint32_t>::Load(bytes), Capacity));
        for (size_t i = 0; i < list.size(); ++i) list[i] = StateCodec<Element>::Load(bytes + Offset(i));
        return list;
    }

private:
    static constexpr size_t Offset(size_t index) { return sizeof(uint32_t) + index * StateCodec<Element>::size; }
};

/// Up to `MaxSize` networked elements, in the order in which they were added. `Get()` and `Previous()` give vectors.
/// A write ends all iterators: to change it in a loop, loop over a copy.
template <class Element, size_t MaxSize>
class NetworkedList : public Networked<ListOf<Element, MaxSize>> {
public:
    static constexpr int Capacity() { return MaxSize; }
    int Size() const { return int(this->Get().size()); }
    bool IsEmpty() const { return Size() == 0; }
    bool IsFull() const { return Size() == Capacity(); }
    bool Contains(const ValueOf<Element>& element) const { return Find(element) != end(); }

    /// Throws when it is full.
    void Add(const ValueOf<Element>& element) {
        this->Edit([&](auto& list) { list.push_back(element); });
    }
    /// Removes the first such element; false if there is none.
    bool Remove(const ValueOf<Element>& element) {
        const auto index = Find(element) - begin();
        if (index == Size()) return false;
        this->Edit([&](auto& list) { list.erase(list.begin() + index); });
        return true;
    }
    void Clear() { this->Set({}); }

    auto begin() const { return this->Get().begin(); }
    auto end() const { return this->Get().end(); }

private:
    auto Find(const ValueOf<Element>& element) const {
        return std::ranges::find(this->Get(), ToStored<Element>(element), ToStored<Element>);
    }
};

template <class Key, class Mapped>
struct NetworkedEntry {
    Key key;
    Mapped value;
};

/// Up to `MaxSize` networked entries, in the order in which their keys were added: `for (auto [key, value] : table)`.
/// A write ends all iterators.
template <class Key, class Mapped, size_t MaxSize>
class NetworkedDictionary : public Networked<ListOf<NetworkedEntry<Key, Mapped>, MaxSize>> {
public:
    static constexpr int Capacity() { return MaxSize; }
    int Size() const { return int(this->Get().size()); }
    bool IsFull() const { return Size() == Capacity(); }
    bool Contains(const ValueOf<Key>& key) const { return IndexOf(key) < Size(); }

    std::optional<ValueOf<Mapped>> Find(const ValueOf<Key>& key) const {
        const int index = IndexOf(key);
        if (index == Size()) return std::nullopt;
        return ValueOf<Mapped>(this->Get()[index].value);
    }
    /// Adds or replaces an entry. Throws when a new key finds it full.
    void Set(const ValueOf<Key>& key, const ValueOf<Mapped>& mapped) {
        this->Edit([&, index = IndexOf(key)](auto& entries) {
            if (index == std::ssize(entries)) entries.emplace_back();
            entries[index] = {key, mapped};
        });
    }
    bool Remove(const ValueOf<Key>& key) {
        const int index = IndexOf(key);
        if (index == Size()) return false;
        this->Edit([&](auto& entries) { entries.erase(entries.begin() + index); });
        return true;
    }
    void Clear() {
        this->Edit([](auto& entries) { entries.clear(); });
    }

    auto begin() const { return this->Get().begin(); }
    auto end() const { return this->Get().end(); }

private:
    int IndexOf(const ValueOf<Key>& key) const {
        const auto storedKey = [](const auto& entry) { return ToStored<Key>(entry.key); };
        return int(std::ranges::find(this->Get(), ToStored<Key>(key), storedKey) - begin());
    }
};

}  // namespace engine
