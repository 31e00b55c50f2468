// Whole-file helpers for tests.
#pragma once

#include <fstream>
#include <sstream>
#include <cstdint>
#include <string>
#include <vector>

// Reads and writes whole files in binary mode, so line endings and zero bytes pass unchanged.
// Writing replaces earlier contents, and a file that cannot be opened reads as an empty string.
inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline std::string ReadText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}
