/*
 * Converts between zip bytes and file maps in memory with libzip, and makes a bundle out of the
 * unpacked files. Both ways of opening run `Unpack` and then the same constructor, which adds the
 * files to a library of the bundle's own and test-builds each scene. `Pack` goes the other way and
 * depends on sorted paths and a fixed date for repeatable bytes.
 */
#include "engine/scene/content/Bundle.h"

#include <zip.h>

#include "engine/core/storage/Files.h"
#include "engine/scene/content/Builder.h"

namespace engine {
namespace {

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;
using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;

/// The archive takes a reference of its own to the source.
Archive OpenArchive(const Source& source, int flags) {
    Archive archive(zip_open_from_source(source.get(), flags, nullptr), zip_discard);
    // A successful open takes over the caller's reference, so another is added for `source`
    // itself. Without it the source would be freed twice, and `Pack` could not read it after
    // closing the archive. A failed open takes nothing.
    if (archive) zip_source_keep(source.get());
    return archive;
}

/// Reads to the end, which checks the checksum and that the stated size was true.
std::optional<std::string> ReadEntry(zip_t* archive, zip_uint64_t index, std::size_t size) {
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, index, 0), zip_fclose);
    std::string bytes(size, '\0');
    char beyond = 0;
    if (!file || zip_fread(file.get(), bytes.data(), size) != std::ssize(bytes)) return std::nullopt;
    // Asks for one byte more. An entry stated as 10 bytes that holds 12 yields a byte here and is
    // refused; a wrong checksum gives -1. Only 0 is a proper end.
    return zip_fread(file.get(), &beyond, 1) == 0 ? std::optional(std::move(bytes)) : std::nullopt;
}

void AddEntry(zip_t* archive, const std::string& path, const std::string& bytes) {
    // The bytes are not copied, so they must stay alive until `zip_close` has written them.
    Source source(zip_source_buffer(archive, bytes.data(), bytes.size(), 0), zip_source_free);
    const zip_int64_t index = zip_file_add(archive, path.c_str(), source.get(), ZIP_FL_ENC_UTF_8);
    if (index < 0) throw Error("Cannot pack {}: {}", path, zip_strerror(archive));
    // The archive owns the source once it was added. If adding failed, `source` still frees it
    // during the throw.
    std::ignore = source.release();
    // A DOS date holds the day in its low five bits, the month above them and the years since 1980
    // above those. A constant date keeps the time of packing out of the result.
    constexpr zip_uint16_t firstOfJanuary1980 = 1 << 5 | 1;
    zip_file_set_dostime(archive, index, 0, firstOfJanuary1980, 0);
}

}  // namespace

FileMap Bundle::Unpack(std::string_view name, std::string_view zip) {
    const Source source(zip_source_buffer_create(zip.data(), zip.size(), 0, nullptr), zip_source_free);
    const Archive archive = OpenArchive(source, ZIP_RDONLY | ZIP_CHECKCONS);
    if (!archive || zip.empty()) throw Error("{}: not a bundle, or cut short", name);
    const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive.get(), 0));
    if (count > mostFiles) throw Error("{}: holds too many files", name);

    FileMap files;
    // What all entries together may still take up. It is checked before memory is set aside for an
    // entry: after one of 200 MiB, 56 MiB remain, and one of 57 MiB is refused.
    std::size_t room = mostBytes;
    for (zip_uint64_t i = 0; i < count; ++i) {
        zip_stat_t entry;
        if (zip_stat_index(archive.get(), i, 0, &entry) != 0) throw Error("{}: entry {} is damaged", name, i);
        const std::string_view path = entry.name;
        // A folder's own entry. It counts towards `mostFiles` but yields no file.
        if (path.ends_with('/')) continue;
        if (!IsSafeRelativePath(path)) throw Error("{}: the entry \"{}\" leads outside the bundle", name, path);
        if (entry.size > room)
            throw Error("{}: with \"{}\" it unpacks to more than {} MiB", name, path, mostBytes >> 20);
        room -= entry.size;
        auto bytes = ReadEntry(archive.get(), i, entry.size);
        if (!bytes) throw Error("{}: the entry \"{}\" is damaged", name, path);
        // If two entries have the same path, the first one stays, though both have used up room.
        files.emplace(path, std::move(*bytes));
    }
    return files;
}

std::string Bundle::Pack(const FileMap& files) {
    const Source source(zip_source_buffer_create(nullptr, 0, 0, nullptr), zip_source_free);
    Archive archive = OpenArchive(source, ZIP_TRUNCATE);
    if (files.empty() || !archive) throw Error("There is nothing to pack");
    for (const auto& [path, bytes] : files) AddEntry(archive.get(), path, bytes);
    if (zip_close(archive.get()) != 0) throw Error("Cannot pack: {}", zip_strerror(archive.get()));
    // A successful `zip_close` has already freed the archive. After a failed one it still exists,
    // and the smart pointer discards it.
    std::ignore = archive.release();

    std::string zip;
    std::array<char, 1 << 16> chunk;
    zip_source_open(source.get());
    for (zip_int64_t size; (size = zip_source_read(source.get(), chunk.data(), chunk.size())) > 0;)
        zip.append(chunk.data(), size);
    zip_source_close(source.get());
    return zip;
}

std::string Bundle::Manifest(std::string_view name, std::string_view zip) {
    // The lines go by position: another one above the hash would move it from the sixth line.
    return fmt::format("Format: 1\nName: {}\nBytes: {}\nVersion:\n  Algorithm: first half of SHA-256\n  Hash: {}\n",
                       name, zip.size(), Hash128::Of(zip).ToString());
}

// `library` is initialized from `name`, so `name` must stay declared before it.
Bundle::Bundle(std::string bundleName, FileMap files)
    : name(std::move(bundleName)), library(std::make_shared<Library>(name, Service<Library>())) {
    library->AddFiles(std::move(files));
    for (const std::string& path : library->List("")) {
        // "hall.jsonc" with "objects" is a scene, while "rooms/hall.jsonc" is not considered.
        // Every top-level .jsonc file is parsed for this test, so a syntax error in any of them
        // refuses the bundle.
        if (path.find('/') != path.npos || !path.ends_with(".jsonc") || !library->Description(path).Find("objects"))
            continue;
        // Built once and thrown away, so that a bad scene is refused before the old room is given up for it.
        Builder().BuildScene(*scenes.emplace_back(library->Load<Template>(path)));
    }
}

Shared<Bundle> Bundle::Open(std::string name, std::string_view zip) {
    return Shared<Bundle>(new Bundle(name, Unpack(name, zip)));
}

Task<Shared<Bundle>> Bundle::OpenInBackground(std::string name, std::string zip) {
    // Only the unpacking, which works on its arguments alone, goes to the job. The constructor
    // changes the application's library and builds objects, so it runs after the await.
    FileMap files = co_await RunJob([name, zip = std::move(zip)] { return Unpack(name, zip); });
    co_return Shared<Bundle>(new Bundle(name, std::move(files)));
}

void Bundle::Unload() {
    // Templates held elsewhere survive this, but `Builder::Build` refuses them once their library
    // is gone.
    scenes.clear();
    library.reset();
}

}  // namespace engine
