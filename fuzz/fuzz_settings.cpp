// fuzz-deps: tk_model
// A settings file edited by hand: any mix of missing values, numbers of any size, texts and
// binary values loads into values within their ranges, and what loads saves and loads again
// to the same values.
#include "model/Settings.h"
#include "model/SettingsStore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace tickora;

namespace {

// Reads the input front to back, with p and left moving together. Once it runs out, Byte and Int
// give 0 and Text gives an empty string, so settings late in the table simply count as missing.
struct Reader {
    const std::uint8_t* p;
    std::size_t left;
    std::uint8_t Byte()
    {
        if (!left)
            return 0;
        --left;
        return *p++;
    }
    std::int64_t Int()
    {
        std::uint64_t v = 0;
        // With fewer than eight bytes left, the rest of v keeps its initial zeros.
        const std::size_t n = std::min<std::size_t>(8, left);
        std::memcpy(&v, p, n);
        p += n;
        left -= n;
        return static_cast<std::int64_t>(v);
    }
    std::string Text()
    {
        // min takes left by reference, so it sees the count after Byte has used one: with 5 left
        // and a length byte of 200, n is 4.
        const std::size_t n = std::min<std::size_t>(Byte(), left);
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= n;
        return s;
    }
};

void CheckRanges(const CSettings& s)
{
    for (const CSettingDef& def : SettingsTable()) {
        // A row whose nMin is not below nMax is taken as having no range to check.
        if (def.kind != SettingKind::Int || def.nMin >= def.nMax)
            continue;
        if (const auto* m = std::get_if<int CSettings::*>(&def.member)) {
            const int v = s.*(*m);
            if (v < def.nMin || v > def.nMax)
                std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    Reader in{data, size};
    CMemorySettingsStore store;
    for (const CSettingDef& def : SettingsTable()) {
        const CMemorySettingsStore::Key key{std::string(kSettingsSection),
                                            std::string(def.pszName)};
        // The stored type is picked without regard to def.kind, so a number setting may meet text
        // or binary.
        switch (in.Byte() % 4) {
        case 0:
            break;  // missing
        case 1:
            store.Values()[key] = in.Int();
            break;
        case 2:
            store.Values()[key] = in.Text();
            break;
        default: {
            const std::string t = in.Text();
            store.Values()[key] = std::vector<std::uint8_t>(t.begin(), t.end());
        }
        }
    }
    // Braces evaluate left to right, fixing which byte feeds which field; the first spans -1920 to
    // 1905.
    const CTimeZoneState tz{static_cast<int>(static_cast<std::int8_t>(in.Byte())) * 15,
                            in.Byte() % 3};
    CSettings first;
    LoadSettings(first, store, tz);
    CheckRanges(first);

    CMemorySettingsStore saved;
    SaveSettings(first, saved);
    CSettings second;
    LoadSettings(second, saved, tz);
    CheckRanges(second);
    CMemorySettingsStore again;
    SaveSettings(second, again);
    // Compares the two saves, not the input, since loading may change raw values.
    if (again.Values() != saved.Values())
        std::abort();
    return 0;
}
