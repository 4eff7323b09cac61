// fuzz-deps:
// fuzz-sources: shell/CommandLine.cpp
// Arbitrary argument vectors (split at NUL bytes): the file to open is a plain word given on
// the line, and a switch word never becomes the file.
#include "shell/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace tickora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    const CAppCommandLineInfo info = ParseCommandLine(args);
    if (!info.strFileName.empty()) {
        bool given = false;
        for (const auto& a : args)
            given = given || a == info.strFileName;
        if (!given || info.strFileName[0] == '-')
            std::abort();
        if (info.nShellCommand != CAppCommandLineInfo::ShellCommand::FileOpen)
            std::abort();
    }
    return 0;
}
