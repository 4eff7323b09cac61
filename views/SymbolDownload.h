// The history download's fetch: the download dialog over one http or https address, giving
// the whole body of a complete 200 answer, or nothing after Cancel or any failure.
#pragma once

#include "wizard/FetchContext.h"

#include <optional>
#include <string>

class QWidget;

namespace tickora {

std::optional<std::string> DownloadBody(const CFetchContext& context, const std::string& url,
                                        QWidget* parent);

}  // namespace tickora
