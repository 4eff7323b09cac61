// Whole-file helpers for the program's own files (documents, history files, imports and
// exports): plain paths, byte contents, no text conversion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tickora {

// What tells one version of a file from another: a save by anyone replaces the inode, and an
// edit in place changes the size or the time.
struct CFileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t mtimeNs = 0;
    bool operator==(const CFileStamp&) const = default;
};

// The stamp of the file a path names (links followed); nullopt when there is none.
std::optional<CFileStamp> GetFileStamp(const std::string& path);

// The largest file ReadWholeFile reads into memory unless told otherwise.
inline constexpr std::uint64_t kMaxWholeFileBytes = 256ull * 1024 * 1024;

// Reads a regular file whole; refuses files above maxBytes, FIFOs and devices.
// pStamp receives the stamp of the file that was read.
bool ReadWholeFile(const std::string& path, std::string& out, std::string* pError,
                   std::uint64_t maxBytes = kMaxWholeFileBytes, CFileStamp* pStamp = nullptr);
// Writes a temporary file in the target's directory, flushes it to disk and renames it over
// the target, so a failure never leaves a half-written file behind. A path through symbolic
// links writes their final target (the links stay). The temporary has no name while it is
// written where the file system allows; temporaries of this target that a killed save left
// behind are removed.
// pStamp receives the stamp of the file written.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* pError,
                     CFileStamp* pStamp = nullptr);
// The file a path names after following symbolic links (the path itself when it is none).
std::string ResolveLinks(const std::string& path);
// Appends text to a file, creating it when missing; false (and the reason) when it cannot be
// opened or not every byte was written, and then the file is cut back to its old length.
bool AppendToFile(const std::string& path, std::string_view text, std::string* pError = nullptr);
// Creates a directory and its missing parents, each owner-only (0700); directories that exist
// are left as they are. true when the path is a directory afterwards.
bool MakePrivateDirectories(const std::string& path);

}  // namespace tickora
