#include "model/FileName.h"

namespace tickora {

std::string MakeSafeFileName(std::string_view name)
{
    std::string out(name);
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        if (c < 0x20 || c == 0x7F || c == '*' || c == '/' || c == '\\' ||
            (c == '.' && i > 0 && out[i - 1] == '.'))
            out[i] = '_';
    }
    if (out == ".")
        out = "_";
    return out;
}

bool IsSafeFileName(std::string_view name)
{
    return !name.empty() && MakeSafeFileName(name) == name;
}

std::string MakeFilePath(std::string_view directory, std::string_view name)
{
    if (name.empty())
        return {};
    std::string path(directory);
    path += MakeSafeFileName(name);
    return path;
}

}  // namespace tickora
