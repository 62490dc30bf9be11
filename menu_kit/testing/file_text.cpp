// SPDX-License-Identifier: MIT
#include "menu_kit/testing/file_text.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace FinderMenuKit::Testing {

// Moves whole files to and from strings as raw bytes, with binary mode on both sides; a failed
// write throws, while a failed read just gives less text.
void writeText(const std::string& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

}  // namespace FinderMenuKit::Testing
