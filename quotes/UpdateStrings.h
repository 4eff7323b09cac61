// The texts of the update machinery, the clients, the network session and the authentication
// prompt, by their string-table numbers, exactly as the user sees them.
#pragma once

#include "model/Strings.h"

#include <string_view>

namespace tickora {

enum : unsigned {
    IDS_ENTER_AUTHENTICATION = 139,  // "Enter authentication for %s:"
    IDS_WAITING_FOR_NETWORK = 157,
    IDS_DIALUP_NETWORKING = 172,
    IDS_AUTHENTICATION_REQUIRED = 176,  // the dialog's caption
    IDS_SKIPPING_AUTHORIZATION = 194,
    IDS_AUTH_REQUIRED_FOR = 502,
    IDS_UNKNOWN_AUTH_TYPE = 503,
    IDS_RAS_INACTIVITY_CLOSE = 528,
    IDS_INVALID_RESPONSE = 529,
    IDS_RAS_STATE_FIRST = 800,  // 800-827: dial-up connection states
    IDS_CONNECTING_TO = 1001,
    IDS_SENDING_REQUEST = 1002,
    IDS_RECEIVED = 1003,
    IDS_LOOKING_UP = 1004,
    IDS_UNABLE_TO_CONNECT = 1005,
    IDS_UNABLE_TO_SEND = 1006,
    IDS_REQUEST_SENT = 1007,
    IDS_REQUEST_TIMED_OUT = 1008,
    IDS_OBJECT_NOT_FOUND = 1014,
    IDS_STOPPED = 1015,
    IDS_SENDING = 1016,
    IDS_RECEIVE_FAILED = 1017,
    IDS_IDLE = 57345,  // the framework's idle prompt
};

// The text of a number of this table; empty for a number it does not hold.
std::string_view UpdateString(unsigned nId);

}  // namespace tickora
