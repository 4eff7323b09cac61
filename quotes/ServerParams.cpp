// Reading the Server Parameters file and applying it.
#include "quotes/ServerParams.h"

#include "model/CharClass.h"
#include "model/FileIo.h"
#include "model/NumberText.h"
#include "model/WebAddress.h"
#include "quotes/QuoteServerList.h"
#include "quotes/ServerParamsCodec.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace tickora {

namespace {

// [System] "Version" decides whether a decoded text is accepted.
ServerParamsFile CheckText(std::string text)
{
    ServerParamsFile file;
    std::string version;
    // A text without the key leaves nVersion at 0, so it fails the test below just as an old
    // version does: 1127999 is refused, 1128000 accepted.
    if (FindParamValue(text, kServerParamsSystemSection, kServerParamsVersionKey, version))
        file.nVersion = ParseIntC(version);
    if (file.nVersion > kServerParamsVersionFloor) {
        file.error = ServerParamsError::None;
        file.strText = std::move(text);
    } else {
        file.error = ServerParamsError::OldVersion;
    }
    return file;
}

bool IsSectionHeader(std::string_view line)
{
    // The closing ']' is not required, so FindParamValue ends a section at "[abc" too; a lone '['
    // is an ordinary line.
    return line.size() >= 2 && line.front() == '[';
}

}  // namespace

ServerParamsFile CheckServerParamsImage(std::string_view image)
{
    ServerParamsFile file;
    // UnscrambleServerParams refuses these sizes too, but with the same nullopt as a bad checksum;
    // testing first lets the caller tell the two apart.
    if (image.size() < kServerParamsMinSize || image.size() > kServerParamsMaxSize) {
        file.error = ServerParamsError::BadSize;
        return file;
    }
    std::optional<std::string> text = UnscrambleServerParams(image);
    if (!text) {
        file.error = ServerParamsError::BadChecksum;
        return file;
    }
    return CheckText(std::move(*text));
}

ServerParamsFile ReadServerParamsFile(const std::string& strPath)
{
    ServerParamsFile file;
    std::error_code ec;
    const auto status = std::filesystem::status(strPath, ec);
    if (ec || !std::filesystem::exists(status)) {
        file.error = ServerParamsError::Missing;
        return file;
    }
    // Set before the remaining checks, so a file that fails one still carries its path;
    // LoadServerParamsFile takes a filled strPath as the sign that a failure is already on record.
    file.strPath = strPath;
    if (!std::filesystem::is_regular_file(status)) {
        file.error = ServerParamsError::Unreadable;
        return file;
    }
    const auto size = std::filesystem::file_size(strPath, ec);
    if (ec) {
        file.error = ServerParamsError::Unreadable;
        return file;
    }
    // Tested before the buffer is allocated, so the buffer stays within 1 MiB however large the
    // file is.
    if (size < kServerParamsMinSize || size > kServerParamsMaxSize) {
        file.error = ServerParamsError::BadSize;
        return file;
    }
    std::ifstream in(strPath, std::ios::binary);
    std::string image(static_cast<std::size_t>(size), '\0');
    // A file that shrank since its size was taken gives a short read and counts as unreadable; one
    // that grew is read to the old size and left to the checksum.
    if (!in || !in.read(image.data(), static_cast<std::streamsize>(image.size())) ||
        in.gcount() != static_cast<std::streamsize>(image.size())) {
        file.error = ServerParamsError::Unreadable;
        return file;
    }
    ServerParamsFile checked = CheckServerParamsImage(image);
    checked.strPath = strPath;
    return checked;
}

ServerParamsFile LoadServerParamsFile(const std::vector<std::string>& searchDirs)
{
    // Starts out as Missing with an empty path, which is the answer when no directory holds the
    // file.
    ServerParamsFile firstFound;
    for (const std::string& dir : searchDirs) {
        if (dir.empty())
            continue;
        const std::string path = (std::filesystem::path(dir) / kServerParamsFileName).string();
        ServerParamsFile file = ReadServerParamsFile(path);
        if (file.IsValid())
            return file;
        // Only the first failure is kept and the search goes on: a damaged file in the first
        // directory does not hide a valid one in the second.
        if (file.error != ServerParamsError::Missing && firstFound.strPath.empty())
            firstFound = std::move(file);
    }
    return firstFound;
}

std::vector<std::string_view> SplitParamTextLines(std::string_view text)
{
    // The lines are views into text, so the text must outlive them.
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(pos));
            break;
        }
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 1;
        // CR LF counts as one break, while two LF are two: "a\r\n\nb" gives "a", an empty line and
        // "b".
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
    }
    return lines;
}

bool SplitParamLine(std::string_view line, std::string_view& key, std::string_view& value)
{
    if (line.size() < 2)
        return false;
    // Whichever separator comes first wins, so "k:a=b" gives k and "a=b", and "k=a:b" gives k and
    // "a:b"; "k=" is a pair with an empty value.
    const std::size_t sep = line.find_first_of("=:");
    if (sep == std::string_view::npos)
        return false;
    key = line.substr(0, sep);
    value = line.substr(sep + 1);
    return true;
}

bool FindParamValue(std::string_view text, std::string_view section, std::string_view key,
                    std::string& value)
{
    const auto lines = SplitParamTextLines(text);
    bool inSection = false;
    for (std::string_view line : lines) {
        if (!inSection) {
            // The length test demands an exact header, so "[System] " with a trailing blank does
            // not open [System], and it keeps front() and back() off an empty line.
            inSection = line.size() == section.size() + 2 && line.front() == '[' &&
                        line.back() == ']' && line.substr(1, section.size()) == section;
            continue;
        }
        if (IsSectionHeader(line)) {
            // The section ended; a later header of the same name may continue it, and this
            // line may itself be that header.
            inSection = line.size() == section.size() + 2 && line.back() == ']' &&
                        line.substr(1, section.size()) == section;
            continue;
        }
        std::string_view k, v;
        // The first match wins and later duplicates are not looked at; value is left untouched
        // when nothing matches.
        if (SplitParamLine(line, k, v) && k == key) {
            value.assign(v);
            return true;
        }
    }
    return false;
}

int ApplyParamLines(CQuoteServer& server, std::string_view text)
{
    int refused = 0;
    for (std::string_view line : SplitParamTextLines(text)) {
        if (line.empty())
            continue;
        std::string_view key, value;
        if (!SplitParamLine(line, key, value) || !server.SetParam(key, value))
            ++refused;
    }
    return refused;
}

void ApplyServerParams(std::string_view text, CQuoteServerList& servers)
{
    const auto lines = SplitParamTextLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (line.size() <= 2 || line.front() != '[')
            continue;
        CQuoteServer* server =
            servers.GetServer(servers.FindServerByName(line.substr(1, line.size() - 2)));
        if (server == nullptr)
            continue;
        // Both loops advance i, so the lines used here are not visited again. An empty line ends
        // the section and a '[' line does not, unlike in FindParamValue, so sections must be
        // parted by an empty line.
        for (++i; i < lines.size() && !lines[i].empty(); ++i) {
            std::string_view key, value;
            if (SplitParamLine(lines[i], key, value))
                server->SetParam(key, value);
        }
    }
}

ServerParamsInstall InstallServerParams(std::string_view image, int nInstalledVersion,
                                        const std::string& dir)
{
    ServerParamsInstall result;
    const ServerParamsFile checked = CheckServerParamsImage(image);
    if (!checked.IsValid()) {
        result.error = checked.error == ServerParamsError::BadSize
                           ? "The downloaded Server Parameters file has an impossible size."
                       : checked.error == ServerParamsError::OldVersion
                           ? "The downloaded Server Parameters file has no usable version."
                           : "The downloaded Server Parameters file is damaged.";
        return result;
    }
    // An equal version is refused too: with 1128005 installed, 1128006 is the lowest that passes.
    if (checked.nVersion <= nInstalledVersion) {
        result.error = "The downloaded Server Parameters file is not newer than the installed one.";
        return result;
    }
    if (dir.empty()) {
        result.error = "There is no folder to install the Server Parameters file in.";
        return result;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string path = (std::filesystem::path(dir) / kServerParamsFileName).string();
    std::string why;
    // The image is stored as received, still scrambled, because ReadServerParamsFile unscrambles
    // what it reads.
    if (!WriteFileAtomic(path, image, &why)) {
        result.error = "The Server Parameters file could not be written to " + path + ": " + why;
        return result;
    }
    result.installed = true;
    return result;
}

bool IsAcceptedLinkEntry(std::string_view entry)
{
    // The first comma splits the entry, so the address may hold commas and the title may not.
    const std::size_t comma = entry.find(',');
    return comma != std::string_view::npos && tickora::IsWebAddress(entry.substr(comma + 1));
}

SystemParams LoadSystemParams(const ServerParamsFile& file)
{
    SystemParams params;
    if (!file.IsValid())
        return params;
    std::string value;
    if (FindParamValue(file.strText, kServerParamsSystemSection, "tradepbs", value))
        params.strHistoryTemplate = value;
    // A gap does not end the search: with only addurl0 and addurl2 accepted, links holds two
    // entries, so a position in links is not the number in the key.
    for (int n = 0; n < kServerParamsMaxLinks; ++n) {
        if (FindParamValue(file.strText, kServerParamsSystemSection, "addurl" + std::to_string(n),
                           value) &&
            IsAcceptedLinkEntry(value))
            params.links.push_back(value);
    }
    return params;
}

}  // namespace tickora
