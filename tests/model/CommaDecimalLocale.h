// Runs a test in a process locale whose decimal point is a comma, as a German desktop session
// sets it, and puts the previous locale back afterwards. The number code must not notice.
// tools/deps.sh installs de_DE.UTF-8, so a machine without it fails instead of skipping: a
// skipped test would prove nothing.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

namespace tickora {

class CommaDecimalLocale {
public:
    CommaDecimalLocale()
    {
        const char* pOld = std::setlocale(LC_ALL, nullptr);
        m_strSaved = pOld ? pOld : "C";
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                m_strName = name;
                break;
            }
        }
        // The C library itself must now write a comma, or the test would show nothing.
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);
        m_bActive = !m_strName.empty() && std::string(buf) == "1,5";
        if (!m_bActive)
            ADD_FAILURE() << "no locale with a decimal comma is installed (tools/deps.sh "
                             "installs de_DE.UTF-8)";
    }
    ~CommaDecimalLocale() { std::setlocale(LC_ALL, m_strSaved.c_str()); }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool Active() const { return m_bActive; }

private:
    std::string m_strSaved;
    std::string m_strName;
    bool m_bActive = false;
};

}  // namespace tickora
