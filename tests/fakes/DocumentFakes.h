// Fakes of the document's ports for tests, benchmarks and fuzz targets: prompts and
// credential prompts that answer from a list, a status bar and a clock the caller sets, and the
// frame's market-hours and settings port.
#pragma once

#include "model/DocumentPorts.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

struct FakeClock : IClock {
    Time64 now = 1'000'000;
    Time64 Now() const override { return now; }
};

struct FakeStatus : IStatusPort {
    std::vector<std::string> texts;
    void SetStatusText(std::string_view text) override { texts.emplace_back(text); }
    bool Saw(std::string_view text) const
    {
        for (const auto& t : texts)
            if (t == text)
                return true;
        return false;
    }
};

// Answers questions from a list, then with the default answer; remembers what was asked.
struct FakePrompt : IPromptPort {
    using IPromptPort::Ask;
    PromptAnswer Ask(std::string_view text, PromptButtons, PromptIcon icon) override
    {
        asked.emplace_back(text);
        icons.push_back(icon);
        if (answers.empty())
            return defaultAnswer;
        const PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> AskSavePath(std::string_view) override { return std::nullopt; }

    std::deque<PromptAnswer> answers;
    PromptAnswer defaultAnswer = PromptAnswer::No;
    std::vector<std::string> asked;
    std::vector<PromptIcon> icons;
};

// Answers credential prompts from a list; none left: the user cancels.
struct FakeCredentials : ICredentialsPort {
    std::optional<CCredentials> PromptForCredentials(std::string_view realm) override
    {
        realms.emplace_back(realm);
        if (answers.empty())
            return std::nullopt;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<std::optional<CCredentials>> answers;
    std::vector<std::string> realms;
};

struct FakeDocumentFrame : IFramePort {
    bool IsMarketOpen() const override { return marketOpen; }
    void SaveSettings() override { ++settingsSaves; }
    bool marketOpen = true;
    int settingsSaves = 0;
};

}  // namespace tickora
