// Shared pieces of the file tests: a temporary directory, fakes of the document's ports and a
// document wired to them, in New York time.
#pragma once

#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "tests/fakes/DocumentFakes.h"
#include "tests/model/ModelTestTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace tickora {

namespace filetest {

class TempDir {
public:
    TempDir()
    {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "tickora-files-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = tmpl;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFile(const std::string& path, std::string_view text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline bool Exists(const std::string& path)
{
    return std::filesystem::exists(path);
}

// A document with every file-related port faked, its data directory in a fresh temporary
// directory, New York time and the default settings with history recording on.
class FileTest : public NewYorkTime {
protected:
    void SetUp() override
    {
        NewYorkTime::SetUp();
        ports.pPrompt = &prompt;
        ports.pCredentials = &credentials;
        ports.pStatus = &status;
        ports.pClock = &clock;
        ports.pFrame = &frame;
        doc.SetPorts(ports);
        doc.SetSettings(&settings);
        doc.SetFileLocations(dir.Path(), dir / "program");
        settings.m_bAutoExport = true;
        settings.m_strAutoExportDirDaily = "intraday";
        settings.m_strAutoExportDirEndDay = "endofday";
        std::filesystem::create_directories(dir / "intraday");
        std::filesystem::create_directories(dir / "endofday");
        std::filesystem::create_directories(dir / "program");
        clock.now = MakeLocalDateTime(1997, 12, 17, 16, 30);
    }
    CStockInfo* Add(std::string_view symbol) { return doc.GetSymbol(doc.AddSymbol(symbol)); }
    // Display settings that file lines must not follow.
    void UseContraryDisplaySettings()
    {
        settings.m_bThousands = true;
        settings.m_bVol100s = true;
        settings.m_bShowZero = false;
        settings.m_nFractions = 0;
    }

    TempDir dir;
    CSettings settings;
    FakePrompt prompt;
    FakeCredentials credentials;
    FakeStatus status;
    FakeClock clock;
    FakeDocumentFrame frame;
    CDocumentPorts ports;
    CQuotewellDoc doc;
};

}  // namespace filetest

}  // namespace tickora
