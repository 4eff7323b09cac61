// The display settings and main-frame values that field texts and number texts follow:
// decimals or 64ths, precision, thousands separators, blank zeros, volumes in hundreds, the
// frame's current time and its long-date flag. Passed by the caller, so a view, the ticker,
// the history writer and a test can each format with their own values.
#pragma once

#include "model/TimeUtil.h"

namespace tickora {

struct CSettings;

struct CDisplayFormat {
    int m_nFractions = 1;      // "fractions": 1 decimals, any other value 64ths where possible
    int m_nPrecision = 4;      // "precision": decimals of the user number format (1103)
    bool m_bShowZero = true;   // "showzero"
    bool m_bThousands = true;  // "thousands"
    bool m_bVol100s = false;   // "vol100s"
    bool m_bLongDate = false;  // set only while a record line is written for a file
    Time64 m_tNow = 0;         // the frame's current time

    // The values of the settings, with the given current time.
    static CDisplayFormat FromSettings(const CSettings& settings, Time64 tNow);
};

}  // namespace tickora
