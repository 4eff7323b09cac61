// Putting the service list back after the Available Quote Servers dialog changed it: the same
// records return to their places with their flags, so nothing that points at one dangles.
#include "quotes/ServerListSnapshot.h"

#include "quotes/QuoteServerList.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace tickora;

namespace {

// Captures the order of the list as record ids. Ids alone cannot tell a record from a copy of it,
// which is why the test also compares pointers.
std::vector<int> Ids(const CQuoteServerList& list)
{
    std::vector<int> ids;
    for (int i = 0; i < list.GetCount(); ++i)
        ids.push_back(list.GetServer(i)->m_nId);
    return ids;
}

TEST(ServerListSnapshot, RestoresOrderAndFlagsInPlace)
{
    struct Case {
        const char* why;
        std::function<void(CQuoteServerList&)> change;
        bool differs;
    };
    const Case cases[] = {
        {"nothing changed", [](CQuoteServerList&) {}, false},
        {"one disabled", [](CQuoteServerList& l) { l.GetServer(3)->m_bEnabled = false; }, true},
        {"the last dragged to the top",
         [](CQuoteServerList& l) {
             // Moves the last record up one place per step, so the others keep their relative
             // order and each ends one place lower.
             for (int i = l.GetCount() - 1; i > 0; --i)
                 l.SetServerPosition(i - 1, l.GetServer(i));
         },
         true},
        {"two swapped and one disabled",
         [](CQuoteServerList& l) {
             l.SetServerPosition(0, l.GetServer(5));
             l.GetServer(0)->m_bEnabled = false;
         },
         true},
    };
    for (const Case& c : cases) {
        CQuoteServerList list;
        list.AddBuiltinServers();
        // Done before Take, so the snapshot must remember an off flag; a Restore that simply
        // enabled each record would fail at index 7.
        list.GetServer(7)->m_bEnabled = false;  // a flag that was off before stays off
        const CServerListSnapshot snap = CServerListSnapshot::Take(list);
        const std::vector<int> before = Ids(list);
        // The addresses are noted before the change and compared after Restore.
        std::vector<const CQuoteServer*> records;
        for (int i = 0; i < list.GetCount(); ++i)
            records.push_back(list.GetServer(i));

        c.change(list);
        // Differs is checked in both directions: it must report a real change, and must stay false
        // for an untouched list and again after Restore.
        EXPECT_EQ(snap.Differs(list), c.differs) << c.why;
        snap.Restore(list);
        EXPECT_FALSE(snap.Differs(list)) << c.why;
        EXPECT_EQ(Ids(list), before) << c.why;
        for (int i = 0; i < list.GetCount(); ++i) {
            EXPECT_EQ(list.GetServer(i), records[static_cast<size_t>(i)])
                << c.why << ": the same record, not a copy";
            EXPECT_EQ(list.GetServer(i)->m_bEnabled, i != 7) << c.why;
        }
    }
}

}  // namespace
