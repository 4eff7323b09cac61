// The recent-file list of the File menu: up to four portfolio paths, newest first, stored as
// "File1".."File4" in the section "Recent File List".
#pragma once

#include "model/SettingsStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace tickora {

inline constexpr std::string_view kRecentFileSection = "Recent File List";

class CRecentFileList {
public:
    explicit CRecentFileList(int nSize = 4) : m_nSize(nSize) {}

    // Moves the path to the top (adding it when new); the oldest entry falls off.
    void Add(const std::string& path);
    void Remove(int nIndex);
    int GetSize() const { return static_cast<int>(m_files.size()); }
    const std::string& operator[](int nIndex) const { return m_files[nIndex]; }

    // The menu text of an entry: "&1 name" with the file name only when it lies in
    // currentDir, else the whole path; '&' in a path is doubled so it is not a mnemonic.
    std::string MenuText(int nIndex, std::string_view currentDir) const;

    void Load(const ISettingsStore& store);
    void Save(ISettingsStore& store) const;

private:
    int m_nSize;
    std::vector<std::string> m_files;
};

}  // namespace tickora
