/*
 * Builds a format value from the number settings and the caller's current time, leaving the
 * long-date flag at its default, false.
 */
#include "model/DisplayFormat.h"

#include "model/Settings.h"

namespace tickora {

CDisplayFormat CDisplayFormat::FromSettings(const CSettings& s, Time64 tNow)
{
    CDisplayFormat f;
    f.m_nFractions = s.m_nFractions;
    f.m_nPrecision = s.m_nPrecision;
    f.m_bShowZero = s.m_bShowZero;
    f.m_bThousands = s.m_bThousands;
    f.m_bVol100s = s.m_bVol100s;
    f.m_tNow = tNow;
    return f;
}

}  // namespace tickora
