// mkdisks --data <dir> --out <dir> [--installer <file>] [--program <file>[=<name>]]...
//         [--capacity <bytes>]
// Makes the distribution disks from the default data set and the built
// programs and libraries; the menu item starts WRovik.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>

#include "foundation/except.h"
#include "mkdisks.h"

int main(int argc, char** argv) {
    mkdisks::Options o;
    // Options come in pairs of name and value. A last argument without a partner is not read here,
    // but the count test after the loop catches it.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string opt = argv[i], value = argv[i + 1];
        if (opt == "--data") {
            o.data = value;
        } else if (opt == "--out") {
            o.out = value;
        } else if (opt == "--installer") {
            o.installer = value;
        } else if (opt == "--program") {
            // Splits at the first equals sign: build/game.exe=GAME.EXE gives the path
            // build/game.exe and the name GAME.EXE. Without one, the file keeps its own name.
            std::size_t eq = value.find('=');
            std::string path = value.substr(0, eq);
            std::string name = eq == std::string::npos ? std::filesystem::path(path).filename().string()
                                                       : value.substr(eq + 1);
            o.programs.push_back({path, name});
        } else if (opt == "--capacity") {
            o.capacity = std::strtoull(value.c_str(), nullptr, 10);
        } else {
            // Ends the loop and also fails the count test below, since (0 - 1) % 2 is -1, so an
            // unknown option leads to the usage text.
            argc = 0;
        }
    }
    if (o.data.empty() || o.out.empty() || (argc - 1) % 2 != 0) {
        std::fprintf(stderr,
                     "usage: mkdisks --data <dir> --out <dir> [--installer <file>] "
                     "[--program <file>[=<name>]]... [--capacity <bytes>]\n");
        // Exit code 2 stands for wrong usage, 1 for a failure while making the disks.
        return 2;
    }
    try {
        std::vector<mkdisks::DiskFile> files = mkdisks::MakeDisks(o);
        // Sums of the sizes on the disks and of the expanded sizes, for the report.
        uint64_t on = 0, installed = 0;
        for (const auto& f : files) {
            on += f.size;
            installed += f.expanded;
        }
        // The number of disks is read from the last entry, so it relies on MakeDisks listing the
        // files in disk order.
        std::printf("mkdisks: %zu files on %u disks in %s (%llu bytes, %llu installed)\n", files.size(),
                    files.empty() ? 0u : unsigned(files.back().disk), o.out.c_str(),
                    static_cast<unsigned long long>(on), static_cast<unsigned long long>(installed));
    } catch (const xmsg& e) {
        std::fprintf(stderr, "mkdisks: %s\n", e.why().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "mkdisks: %s\n", e.what());
        return 1;
    }
    return 0;
}
