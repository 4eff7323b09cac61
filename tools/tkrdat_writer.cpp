// Development tool: turns the plain-text Server Parameters source into the scrambled,
// checksummed "tkr.dat" the program reads. The build runs it on res/tkr.dat.txt.
//   usage: tkrdat_writer SOURCE.txt OUTPUT.dat
// It refuses a source the program would reject (too large, or no "Version" above the floor),
// so a bad source fails the build instead of switching automatic updates off at run time.
#include "quotes/ServerParams.h"
#include "quotes/ServerParamsCodec.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace tickora {
namespace {

int Fail(const std::string& message)
{
    std::fprintf(stderr, "tkrdat_writer: %s\n", message.c_str());
    return 1;
}

}  // namespace
}  // namespace tickora

using namespace tickora;

int main(int argc, char** argv)
{
    if (argc != 3)
        return Fail("usage: tkrdat_writer SOURCE.txt OUTPUT.dat");
    const std::string source = argv[1];
    const std::filesystem::path output = argv[2];

    std::ifstream in(source, std::ios::binary);
    if (!in)
        return Fail("cannot open " + source);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return Fail("cannot read " + source);

    const std::string image = ScrambleServerParams(text);
    const ServerParamsFile check = CheckServerParamsImage(image);
    switch (check.error) {
    case ServerParamsError::None:
        break;
    case ServerParamsError::BadSize:
        return Fail(source + " is larger than the reader accepts");
    case ServerParamsError::OldVersion:
        return Fail(source + " needs [System] Version above " +
                    std::to_string(kServerParamsVersionFloor));
    default:
        return Fail(source + " does not read back");
    }

    // Write beside the target and rename, so a failed write never leaves half a file.
    const std::filesystem::path temp = output.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(image.data(), static_cast<std::streamsize>(image.size()));
        out.close();
        if (!out)
            return Fail("cannot write " + temp.string());
    }
    std::error_code ec;
    std::filesystem::rename(temp, output, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return Fail("cannot write " + output.string());
    }
    return 0;
}
