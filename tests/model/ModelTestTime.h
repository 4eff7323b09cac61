// Local time for the model tests: every test that looks at dates runs in New York time
// (with daylight saving), whatever the environment says.
#pragma once

#include "model/TimeUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace tickora {

class NewYorkTime : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("TZ", "America/New_York", 1);
        tickora::ApplyZoneChange();
    }
};

// Local date-time fields of t, for compact expectations.
struct LocalFields {
    int year, month, day, hour, minute, second;
    bool operator==(const LocalFields&) const = default;
};

inline LocalFields FieldsOf(Time64 t)
{
    const std::tm tm = LocalTm(t);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

inline std::ostream& operator<<(std::ostream& os, const LocalFields& f)
{
    return os << f.year << '-' << f.month << '-' << f.day << ' ' << f.hour << ':' << f.minute << ':'
              << f.second;
}

}  // namespace tickora
