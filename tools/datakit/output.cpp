/*
 * Turns the names of data files into files under one directory. The Save overloads for bytes and
 * text wrap their input in an obstream and pass it to the stream overload, which gets its path
 * from PathOf. WriteDataSet hands the same Output to one writer after another.
 */
#include "datakit.h"

#include <filesystem>

#include "foundation/except.h"
#include "maps.h"

namespace datakit {

Output::Output(std::string dir) : dir_(std::move(dir)) {}

std::string Output::PathOf(std::string_view name) const {
    std::string rel(name);
    for (char& c : rel)
        if (c == '\\') c = '/';
    std::filesystem::path p = std::filesystem::path(dir_) / rel;
    // Makes the subdirectory a name asks for, such as walls for walls\brick.img, before the file
    // is written into it.
    std::filesystem::create_directories(p.parent_path());
    return p.string();
}

void Output::Save(std::string_view name, const obstream& os) const { os.SaveOrThrow(PathOf(name)); }

void Output::Save(std::string_view name, const std::vector<uint8_t>& bytes) const {
    obstream os;
    os.Write(bytes.data(), bytes.size());
    Save(name, os);
}

void Output::Save(std::string_view name, std::string_view text) const {
    obstream os;
    os.Write(text.data(), text.size());
    Save(name, os);
}

void WriteDataSet(const Output& out) {
    WriteIni(out);
    WritePalette(out);
    WriteFont(out);
    WritePictures(out);
    WriteSounds(out);
    WriteMusic(out);
    WriteMaps(out);
    WriteHelp(out);
}

}  // namespace datakit
