/*
 * Packs the declared fields of a component into one flat byte record and unpacks them again. The
 * record carries no names or offsets: type levels follow in the order in which they are visited,
 * and fields in declared order, so both peers must declare the same. `Store` and `Load` check no
 * length; the caller provides `Size()` bytes.
 */
#include "engine/net/SyncedFields.h"

#include "engine/scene/Component.h"

namespace engine {

size_t SyncedFieldsInfo::Size() const {
    size_t size = 0;
    for (const Field& field : fields) size += field.size;
    return size;
}

void SyncedFieldsInfo::Store(void* self, uint8_t* bytes) const {
    for (const Field& field : fields) {
        field.store(self, bytes);
        bytes += field.size;
    }
}

void SyncedFieldsInfo::Load(void* self, const uint8_t* bytes) const {
    for (const Field& field : fields) {
        field.load(self, bytes);
        bytes += field.size;
    }
    // Runs at the end of this level, before `SyncedRecord::Load` has set the fields of the levels
    // after it.
    if (afterDelivery) afterDelivery(self);
}

SyncedRecord::SyncedRecord(Component& component) {
    component.GetType().ForEachLevel(dynamic_cast<void*>(&component), [&](const TypeInfo& level, void* self) {
        for (const std::any& extension : level.extensions) {
            if (const auto* info = std::any_cast<Shared<SyncedFieldsInfo>>(&extension))
                levels.emplace_back(info->get(), self);
        }
    });
}

size_t SyncedRecord::Size() const {
    size_t size = 0;
    for (const auto& [info, self] : levels) size += info->Size();
    return size;
}

void SyncedRecord::Store(uint8_t* bytes) const {
    for (const auto& [info, self] : levels) {
        info->Store(self, bytes);
        bytes += info->Size();
    }
}

void SyncedRecord::Load(const uint8_t* bytes) const {
    for (const auto& [info, self] : levels) {
        info->Load(self, bytes);
        bytes += info->Size();
    }
}

}  // namespace engine
