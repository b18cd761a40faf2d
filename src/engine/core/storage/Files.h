#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Bytes are held in `std::string` throughout the engine.

/// Nothing if the file is missing or cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

enum class FileAccess { Ordinary, OwnerOnly };

enum class Flush {
    ToDisk,  ///< The file is on the disk when the call returns: it survives a power cut.
    Later,   ///< The system writes it when it likes; a power cut may lose it whole. For what can be made again.
};

/// Creates the folders and replaces the file whole or not at all, even across a crash. Throws an `Error` on failure.
void WriteFile(const std::filesystem::path& path, std::string_view bytes, FileAccess access = FileAccess::Ordinary,
               Flush flush = Flush::ToDisk);

/// Whether a name from outside stays below the folder it is joined to: relative, and without "..", "." or '\\'.
bool IsSafeRelativePath(std::string_view path);

/// The folder of the running program.
std::filesystem::path ProgramFolder();

}  // namespace engine
