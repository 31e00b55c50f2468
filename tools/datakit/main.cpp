// datakit <outdir>: writes the default data set into outdir.
#include <cstdio>
#include <exception>

#include "datakit.h"
#include "engine/classes.h"
#include "foundation/except.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: datakit <outdir>\n");
        return 2;
    }
    try {
        RegisterAllClasses();
        datakit::WriteDataSet(datakit::Output(argv[1]));
    } catch (const xmsg& e) {
        std::fprintf(stderr, "datakit: %s\n", e.why().c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "datakit: %s\n", e.what());
        return 1;
    }
    return 0;
}
