/*
 * Loads a file in one go, in binary mode so that no line-end translation alters the bytes of an
 * image.
 */
#include "images/file_contents.h"

#include <fstream>
#include <iterator>

namespace tolva {

bool read_file_contents(const std::string& name, std::string& content) {
    std::ifstream stream(name, std::ios::binary);
    if (!stream) return false;
    content.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

}  // namespace tolva
