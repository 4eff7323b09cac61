/*
 * Keeps a bounded list of paths, newest first, and turns it into menu captions and numbered
 * settings entries. Add and Load both keep out empty paths and duplicates. Save writes the list in
 * order, so a later Load brings the same order back.
 */
#include "shell/RecentFileList.h"

#include <algorithm>

namespace tickora {

void CRecentFileList::Add(const std::string& path)
{
    if (path.empty())
        return;
    // Erasing an earlier copy first turns a repeat into a move: adding B to A, B, C gives B, A, C.
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    m_files.insert(m_files.begin(), path);
    if (static_cast<int>(m_files.size()) > m_nSize)
        m_files.resize(m_nSize);
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && nIndex < GetSize())
        m_files.erase(m_files.begin() + nIndex);
}

std::string CRecentFileList::MenuText(int nIndex, std::string_view currentDir) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        return {};
    std::string shown = m_files[nIndex];
    const auto slash = shown.rfind('/');
    if (slash != std::string::npos && !currentDir.empty()) {
        std::string dir(currentDir);
        if (dir.back() != '/')
            dir += '/';
        // For folder "/a/b" and path "/a/b/c", both sides are "/a/b/" and "c" is shown; "/a/b/d/c"
        // compares "/a/b/d/" and stays whole.
        if (shown.compare(0, slash + 1, dir) == 0)
            shown = shown.substr(slash + 1);
    }
    std::string text = "&" + std::to_string(nIndex + 1) + " ";
    for (char c : shown) {
        if (c == '&')
            text += '&';
        text += c;
    }
    return text;
}

void CRecentFileList::Load(const ISettingsStore& store)
{
    m_files.clear();
    for (int i = 0; i < m_nSize; ++i) {
        auto v = store.ReadString("File" + std::to_string(i + 1), kRecentFileSection);
        // Gaps close up: with only File1 and File3 stored, they load as entries 0 and 1.
        if (v && !v->empty() && std::find(m_files.begin(), m_files.end(), *v) == m_files.end())
            m_files.push_back(*v);
    }
}

void CRecentFileList::Save(ISettingsStore& store) const
{
    // Visits unused slots too, so names left by a longer list do not return at the next Load.
    for (int i = 0; i < m_nSize; ++i) {
        const std::string name = "File" + std::to_string(i + 1);
        if (i < GetSize())
            store.WriteString(name, m_files[i], kRecentFileSection);
        else
            store.Remove(name, kRecentFileSection);
    }
}

}  // namespace tickora
