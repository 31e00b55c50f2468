// datakit <outdir>: writes the default data set into outdir.
// datakit --look <datadir> <pngdir>: writes pictures of a written data set to
// look at: a sheet of every picture and a frame of each demo map.
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

#include "datakit.h"
#include "engine/classes.h"
#include "foundation/except.h"
#include "look.h"

int main(int argc, char** argv) {
    const bool look = argc == 4 && std::strcmp(argv[1], "--look") == 0;
    if (argc != 2 && !look) {
        std::fprintf(stderr, "usage: datakit <outdir>\n       datakit --look <datadir> <pngdir>\n");
        return 2;
    }
    try {
        RegisterAllClasses();
        if (look) {
            std::filesystem::create_directories(argv[3]);
            datakit::Output png(argv[3]);
            png.Save("pictures.png", datakit::PictureSheet(argv[2]));
            datakit::LookAtMaps(argv[2], png);
        } else {
            datakit::WriteDataSet(datakit::Output(argv[1]));
        }
    } catch (const xmsg& e) {
        std::fprintf(stderr, "datakit: %s\n", e.why().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datakit: %s\n", e.what());
        return 1;
    }
    return 0;
}
