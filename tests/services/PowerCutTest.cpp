#include <sqlite3.h>

#include <fstream>
#include <mutex>
#include <set>

#include "ApiFixture.h"
#include "engine/core/math/Random.h"
#include "engine/core/storage/Files.h"
#include "services/store/Database.h"

namespace {

/// SQLite's file layer on a disk that loses its power. Everything passes through to the real files, and the disk
/// remembers for each file what has been flushed since it was first opened. `Arm` makes the power go just before
/// a later write; from then on the disk remembers nothing more, and `PowerOn` lays each file as the cut left it: what
/// was flushed, and of what was written after its last flush a chance share, in order. A file that was made and
/// never flushed is gone, as its folder never heard of it. While the disk lives it is SQLite's default file layer.
class PowerCutDisk {
public:
    explicit PowerCutDisk(std::uint64_t seed) : chance(seed), real(sqlite3_vfs_find(nullptr)) {
        layer.iVersion = 2;
        layer.szOsFile = int(sizeof(TrackedFile)) + real->szOsFile;
        layer.mxPathname = real->mxPathname;
        layer.zName = "power-cut";
        layer.pAppData = this;
        layer.xOpen = Open;
        layer.xDelete = Delete;
        layer.xAccess = [](sqlite3_vfs* self, const char* name, int flags, int* out) {
            return Real(self)->xAccess(Real(self), name, flags, out);
        };
        layer.xFullPathname = [](sqlite3_vfs* self, const char* name, int size, char* out) {
            return Real(self)->xFullPathname(Real(self), name, size, out);
        };
        layer.xDlOpen = [](sqlite3_vfs* self, const char* name) { return Real(self)->xDlOpen(Real(self), name); };
        layer.xDlError = [](sqlite3_vfs* self, int size, char* out) { Real(self)->xDlError(Real(self), size, out); };
        layer.xDlSym = [](sqlite3_vfs* self, void* library, const char* symbol) {
            return Real(self)->xDlSym(Real(self), library, symbol);
        };
        layer.xDlClose = [](sqlite3_vfs* self, void* library) { Real(self)->xDlClose(Real(self), library); };
        layer.xRandomness = [](sqlite3_vfs* self, int size, char* out) {
            return Real(self)->xRandomness(Real(self), size, out);
        };
        layer.xSleep = [](sqlite3_vfs* self, int micro) { return Real(self)->xSleep(Real(self), micro); };
        layer.xCurrentTime = [](sqlite3_vfs* self, double* out) { return Real(self)->xCurrentTime(Real(self), out); };
        layer.xGetLastError = [](sqlite3_vfs* self, int size, char* out) {
            return Real(self)->xGetLastError(Real(self), size, out);
        };
        layer.xCurrentTimeInt64 = [](sqlite3_vfs* self, sqlite3_int64* out) {
            return Real(self)->xCurrentTimeInt64(Real(self), out);
        };
        sqlite3_vfs_register(&layer, 1);
    }
    PowerCutDisk(const PowerCutDisk&) = delete;
    ~PowerCutDisk() {
        sqlite3_vfs_unregister(&layer);
        sqlite3_vfs_register(real, 1);
    }

    /// The power goes just before the `writes`th write from now to any file of a database.
    void Arm(int writes) {
        const std::scoped_lock lock(mutex);
        untilCut = writes;
    }
    /// From the cut until `PowerOn`. An answer that the server gives meanwhile never leaves the machine.
    bool IsOff() const { return off; }

    /// The power comes back, and the files are as the cut left them. Gives how many unflushed writes were lost.
    int PowerOn() {
        const std::scoped_lock lock(mutex);
        std::error_code absent;
        for (const auto& [path, image] : images) {
            std::filesystem::remove(path + "-shm", absent);
            if (image)
                std::ofstream(path, std::ios::binary | std::ios::trunc) << *image;
            else
                std::filesystem::remove(path, absent);
        }
        for (const std::string& path : madeAfterCut) std::filesystem::remove(path, absent);
        files.clear();
        images.clear();
        madeAfterCut.clear();
        off = false;
        return std::exchange(lost, 0);
    }

private:
    /// A write of `bytes` at `offset`, or with `truncates` the end of the file moved to `offset`.
    struct Change {
        std::int64_t offset = 0;
        std::string bytes;
        bool truncates = false;
    };
    struct File {
        std::optional<std::string> flushed;  ///< None for a file that the disk does not hold yet.
        std::vector<Change> unflushed;
    };
    /// What SQLite holds for an open file: this layer's part, and the real layer's behind it.
    struct TrackedFile {
        sqlite3_file base;
        PowerCutDisk* disk;
        std::string path;  ///< Empty for a temporary file, which no cut concerns.
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static sqlite3_vfs* Real(sqlite3_vfs* self) { return static_cast<PowerCutDisk*>(self->pAppData)->real; }
    static TrackedFile& Tracked(sqlite3_file* file) { return *reinterpret_cast<TrackedFile*>(file); }
    static sqlite3_file* RealOf(sqlite3_file* file) { return Tracked(file).Real(); }

    static void Apply(const Change& change, std::string& image) {
        const auto offset = std::size_t(change.offset);
        if (change.truncates) return image.resize(offset);
        if (image.size() < offset + change.bytes.size()) image.resize(offset + change.bytes.size());
        image.replace(offset, change.bytes.size(), change.bytes);
    }

    static int Open(sqlite3_vfs* self, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        PowerCutDisk& disk = *static_cast<PowerCutDisk*>(self->pAppData);
        TrackedFile& tracked = *new (file) TrackedFile{{nullptr}, &disk, name ? name : ""};
        if (!tracked.path.empty()) disk.Track(tracked.path);
        const int status = disk.real->xOpen(disk.real, name, tracked.Real(), flags, outFlags);
        if (status != SQLITE_OK) {
            tracked.~TrackedFile();
            file->pMethods = nullptr;
            return status;
        }
        file->pMethods = &methods;
        return SQLITE_OK;
    }

    /// Counted as flushed: SQLite deletes only a log that it has copied into the database and flushed there.
    static int Delete(sqlite3_vfs* self, const char* name, int syncFolder) {
        PowerCutDisk& disk = *static_cast<PowerCutDisk*>(self->pAppData);
        const int status = disk.real->xDelete(disk.real, name, syncFolder);
        const std::scoped_lock lock(disk.mutex);
        if (status == SQLITE_OK && !disk.off) disk.files[name] = {};
        return status;
    }

    /// The first time a file is opened, what it holds counts as flushed.
    void Track(const std::string& path) {
        const std::scoped_lock lock(mutex);
        if (off) {
            if (!images.contains(path) && !std::filesystem::exists(path)) madeAfterCut.insert(path);
            return;
        }
        if (files.contains(path)) return;
        File& file = files[path];
        if (std::filesystem::exists(path)) file.flushed = engine::ReadFile(path).value();
    }

    /// Cuts the power if that is due before this write.
    void BeforeWrite() {
        const std::scoped_lock lock(mutex);
        if (off || untilCut <= 0 || --untilCut > 0) return;
        off = true;
        for (const auto& [path, file] : files) {
            std::optional<std::string>& image = images[path];
            if (!file.flushed) {
                lost += int(file.unflushed.size());
                continue;
            }
            image = *file.flushed;
            for (const Change& change : file.unflushed) {
                if (chance.Range(0, 2) == 0)
                    ++lost;
                else
                    Apply(change, *image);
            }
        }
    }

    void Record(const std::string& path, Change change) {
        const std::scoped_lock lock(mutex);
        if (!off) files[path].unflushed.push_back(std::move(change));
    }

    void Flushed(const std::string& path) {
        const std::scoped_lock lock(mutex);
        if (off) return;
        File& file = files[path];
        std::string image = file.flushed.value_or("");
        for (const Change& change : file.unflushed) Apply(change, image);
        file.flushed = std::move(image);
        file.unflushed.clear();
    }

    static int Write(sqlite3_file* file, const void* bytes, int size, sqlite3_int64 offset) {
        TrackedFile& tracked = Tracked(file);
        if (!tracked.path.empty()) tracked.disk->BeforeWrite();
        const int status = RealOf(file)->pMethods->xWrite(RealOf(file), bytes, size, offset);
        if (status == SQLITE_OK && !tracked.path.empty())
            tracked.disk->Record(tracked.path, {offset, std::string(static_cast<const char*>(bytes), size)});
        return status;
    }

    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        TrackedFile& tracked = Tracked(file);
        if (!tracked.path.empty()) tracked.disk->BeforeWrite();
        const int status = RealOf(file)->pMethods->xTruncate(RealOf(file), size);
        if (status == SQLITE_OK && !tracked.path.empty())
            tracked.disk->Record(tracked.path, {.offset = size, .truncates = true});
        return status;
    }

    static int Sync(sqlite3_file* file, int flags) {
        TrackedFile& tracked = Tracked(file);
        const int status = RealOf(file)->pMethods->xSync(RealOf(file), flags);
        if (status == SQLITE_OK && !tracked.path.empty()) tracked.disk->Flushed(tracked.path);
        return status;
    }

    static int Close(sqlite3_file* file) {
        const int status = RealOf(file)->pMethods->xClose(RealOf(file));
        Tracked(file).~TrackedFile();
        return status;
    }

    static constexpr sqlite3_io_methods methods{
        .iVersion = 2,
        .xClose = Close,
        .xRead = [](sqlite3_file* file, void* bytes, int size,
                    sqlite3_int64 offset) { return RealOf(file)->pMethods->xRead(RealOf(file), bytes, size, offset); },
        .xWrite = Write,
        .xTruncate = Truncate,
        .xSync = Sync,
        .xFileSize = [](sqlite3_file* file,
                        sqlite3_int64* size) { return RealOf(file)->pMethods->xFileSize(RealOf(file), size); },
        .xLock = [](sqlite3_file* file, int level) { return RealOf(file)->pMethods->xLock(RealOf(file), level); },
        .xUnlock = [](sqlite3_file* file, int level) { return RealOf(file)->pMethods->xUnlock(RealOf(file), level); },
        .xCheckReservedLock = [](sqlite3_file* file,
                                 int* out) { return RealOf(file)->pMethods->xCheckReservedLock(RealOf(file), out); },
        .xFileControl =
            [](sqlite3_file* file, int operation, void* argument) {
                return RealOf(file)->pMethods->xFileControl(RealOf(file), operation, argument);
            },
        .xSectorSize = [](sqlite3_file* file) { return RealOf(file)->pMethods->xSectorSize(RealOf(file)); },
        .xDeviceCharacteristics =
            [](sqlite3_file* file) { return RealOf(file)->pMethods->xDeviceCharacteristics(RealOf(file)); },
        .xShmMap =
            [](sqlite3_file* file, int region, int size, int extend, void volatile** out) {
                return RealOf(file)->pMethods->xShmMap(RealOf(file), region, size, extend, out);
            },
        .xShmLock = [](sqlite3_file* file, int offset, int count,
                       int flags) { return RealOf(file)->pMethods->xShmLock(RealOf(file), offset, count, flags); },
        .xShmBarrier = [](sqlite3_file* file) { RealOf(file)->pMethods->xShmBarrier(RealOf(file)); },
        .xShmUnmap = [](sqlite3_file* file,
                        int remove) { return RealOf(file)->pMethods->xShmUnmap(RealOf(file), remove); },
    };

    std::mutex mutex;
    engine::Random chance;
    sqlite3_vfs* real;
    sqlite3_vfs layer{};
    std::atomic<bool> off = false;
    int untilCut = 0, lost = 0;
    std::map<std::string, File> files;
    /// As the cut left each file; none for one that it left absent.
    std::map<std::string, std::optional<std::string>> images;
    std::set<std::string> madeAfterCut;
};

/// The server's store, on a disk that loses its power now and then while users sign up and save their workspaces.
class PowerCut : public ApiFixture {
protected:
    PowerCut() {
        server.Stop();
        server.FlushToDisk(true);
        disk.emplace(seed);
        server.Start();
        for (int number = 0; number < 3; ++number)
            workspaces.push_back(server
                                     .Call(ann, "POST", "workspaces/",
                                           Form()
                                               .Add("workspace[name]", fmt::format("Plan {}", number))
                                               .Add("workspace[asset_bundle_identifier]", "stage"))
                                     .json["workspace"]["identifier"]
                                     .AsString());
    }
    ~PowerCut() override {
        server.Stop();
        disk.reset();
    }

    /// A snapshot of one sticky note whose text tells the save apart, padded out by `bytes`.
    static std::string NoteSnapshot(const std::string& text, std::size_t bytes) {
        const Json note = Json::Members{{"isInitialized", true}, {"text", text + std::string(bytes, '.')}};
        const Json object = Json::Members{{"name", "StickyNote"}, {"id", 19}, {"type", 4}, {"noteProperties", note}};
        return Json(Json::Members{{"data", Json::Array{object}}}).Dump();
    }
    /// The note of the workspace's stored snapshot, without its padding; "" when it holds none.
    std::string NoteIn(const std::string& workspace) {
        const Json snapshot = Get(ann, "workspaces/" + workspace + "/snapshot");
        if (!snapshot["data"].IsArray() || snapshot["data"].AsArray().empty()) return "";
        const std::string text = snapshot["data"].AsArray()[0]["noteProperties"]["text"].AsString();
        return text.substr(0, text.find('.'));
    }
    bool SignedIn(const std::string& token) { return server.Call(token, "GET", "userinfos/show").status == 200; }

    /// One user signs up, or Ann saves one of her workspaces, now and then a large snapshot so that the log of
    /// changes outgrows what SQLite copies into the database. What the power cut short was never answered.
    void Act() {
        if (random.Range(0, 4) == 0) {
            const std::string name = fmt::format("user{}", ++signUps);
            try {
                const std::string token = server.SignUp(name);
                if (!disk->IsOff()) tokens[name] = token;
            } catch (const std::exception&) {
                if (!disk->IsOff()) throw;
            }
            return;
        }
        const std::string& workspace = workspaces[random.Range(0, int(workspaces.size()))];
        const std::string note = fmt::format("save {}", ++saves);
        const std::size_t padding = random.Range(0, 5) == 0 ? 600'000 : 2'000;
        const auto reply = server.Call(ann, "POST", "workspaces/" + workspace + "/snapshot",
                                       Field("snapshot_data", NoteSnapshot(note, padding)));
        if (disk->IsOff()) {
            unanswered[workspace] = note;
            return;
        }
        ASSERT_EQ(reply.status, 200) << reply.body;
        saved[workspace] = note;
        unanswered.erase(workspace);
    }

    static constexpr std::uint64_t seed = 24;
    engine::Random random{seed};
    std::optional<PowerCutDisk> disk;
    std::vector<std::string> workspaces;
    int signUps = 0, saves = 0;
    std::map<std::string, std::string> tokens;      ///< By name, of the sign-ups that were answered.
    std::map<std::string, std::string> saved;       ///< By workspace, the note of the last save that was answered.
    std::map<std::string, std::string> unanswered;  ///< By workspace, the note of a save that the cut cut short.
};

/// Every sign-up and every save that was answered is there after each cut, and the database is whole. The cut comes
/// at any write of the store's: in a commit, between a commit and its flush, or while the log is copied into the
/// database.
TEST_F(PowerCut, EveryAnsweredChangeSurvivesAndTheDatabaseIsWhole) {
    SCOPED_TRACE(fmt::format("the disk's seed is {}", seed));
    int lost = 0;
    for (int cut = 0; cut < 6; ++cut) {
        disk->Arm(random.Range(20, 2500));
        for (int act = 0; act < 200 && !disk->IsOff(); ++act) Act();
        ASSERT_TRUE(disk->IsOff()) << "the power did not go";
        server.Stop();
        lost += disk->PowerOn();
        server.Start();

        ASSERT_TRUE(SignedIn(ann)) << "Ann's sign-in is lost after cut " << cut;
        for (const auto& [name, token] : tokens)
            EXPECT_TRUE(SignedIn(token)) << name << "'s sign-up is lost after cut " << cut;
        for (const auto& [workspace, note] : saved) {
            const std::string stored = NoteIn(workspace);
            if (!unanswered.contains(workspace) || stored != unanswered[workspace])
                EXPECT_EQ(stored, note) << "in workspace " << workspace << " after cut " << cut;
        }
    }
    server.Stop();
    {
        services::Database check(server.DataFolder() / "server.sqlite", false);
        EXPECT_EQ(check.First("PRAGMA integrity_check")->Text("integrity_check"), "ok");
    }
    // Otherwise no cut found anything at risk, and the test proved nothing.
    EXPECT_GT(lost, 0);
}

}  // namespace
