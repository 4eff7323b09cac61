// nmcli's terse connection list: escapes, missing fields and the lines that are no entry.
#include "platform/NmcliOutput.h"

#include <gtest/gtest.h>

using namespace tickora;

TEST(NmcliOutput, ConnectionListLines)
{
    const auto list = ParseNmcliConnections("Home DSL:pppoe:activated\n"
                                            "Work\\:VPN:vpn:\r\n"
                                            "   \n"
                                            ":gsm:activated\n"
                                            "Back\\\\slash\n"
                                            "  Padded:gsm:activating  ");
    ASSERT_EQ(list.size(), 4u);
    struct Want {
        const char* name;
        const char* type;
        const char* state;
    } want[] = {
        {"Home DSL", "pppoe", "activated"},  // blanks inside a name stay
        {"Work:VPN", "vpn", ""},             // an escaped ':' is part of the name; CR dropped
        {"Back\\slash", "", ""},             // missing fields are empty
        {"Padded", "gsm", "activating"},     // white space around the line is not
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].name, want[i].name) << i;
        EXPECT_EQ(list[i].type, want[i].type) << i;
        EXPECT_EQ(list[i].state, want[i].state) << i;
    }
    EXPECT_TRUE(ParseNmcliConnections("").empty());
    EXPECT_EQ(SplitNmcliTerseLine("a\\"), (std::vector<std::string>{"a\\"}))
        << "a lone trailing escape stays";
}
