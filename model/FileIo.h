// Whole-file helpers for the program's own files (documents, history files, imports and
// exports): plain paths, byte contents, no text conversion.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tickora {

// The largest file ReadWholeFile reads into memory unless told otherwise.
inline constexpr std::uint64_t kMaxWholeFileBytes = 256ull * 1024 * 1024;

// Reads a regular file whole; refuses files above maxBytes, FIFOs and devices.
bool ReadWholeFile(const std::string& path, std::string& out, std::string* pError,
                   std::uint64_t maxBytes = kMaxWholeFileBytes);
// Writes a temporary file in the target's directory, flushes it to disk and renames it over
// the target, so a failure never leaves a half-written file behind.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, std::string* pError);
// Appends text to a file, creating it when missing; false when it cannot be opened or written.
bool AppendToFile(const std::string& path, std::string_view text);
// Creates a directory and its missing parents, each owner-only (0700); directories that exist
// are left as they are. true when the path is a directory afterwards.
bool MakePrivateDirectories(const std::string& path);

}  // namespace tickora
