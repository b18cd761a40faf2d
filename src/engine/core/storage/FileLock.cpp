/*
 * Locks a file between processes with Linux's open file description locks. They belong to the
 * descriptor that the constructor opens and not to the process, so two of these objects on one
 * file exclude each other even within one process.
 */
#include "engine/core/storage/FileLock.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/Error.h"

namespace engine {

FileLock::FileLock(const std::filesystem::path& path) {
    std::error_code reportedByOpen;
    std::filesystem::create_directories(path.parent_path(), reportedByOpen);
    descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) throw Error("Cannot open {}: {}", path.string(), std::generic_category().message(errno));
}

FileLock::~FileLock() {
    close(descriptor);
}

bool FileLock::TryExclusive() {
    // The fields left at zero make the lock cover the whole file, whatever its length.
    struct flock lock = {.l_type = F_WRLCK};
    return fcntl(descriptor, F_OFD_SETLK, &lock) == 0;
}

void FileLock::Share() {
    struct flock lock = {.l_type = F_RDLCK};
    // A signal can interrupt the wait, which is no failure, so the call is repeated.
    while (fcntl(descriptor, F_OFD_SETLKW, &lock) != 0) {
        if (errno != EINTR) throw Error("Cannot lock a file: {}", std::generic_category().message(errno));
    }
}

bool FileLock::IsHeldByOthers() const {
    // Asks whether a write lock would fit, without taking it. The kernel sets the type to F_UNLCK
    // if so; a lock held through this descriptor is no obstacle.
    struct flock lock = {.l_type = F_WRLCK};
    return fcntl(descriptor, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace engine
