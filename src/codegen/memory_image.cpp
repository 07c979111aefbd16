// The target's 64 KiB memory image and its used marks.

#include "codegen/memory_image.h"

#include <algorithm>

namespace tolva {

MemoryImage::MemoryImage() {
    // Each byte is set once: the image bytes to the fill byte, the marks to zero.
    storage_.reserve(2 * imageSize);
    storage_.assign(imageSize, defaultFillByte);
    storage_.resize(2 * imageSize, 0);
}

void MemoryImage::init_image(uint8_t fillByte) {
    fillByte_ = fillByte;
    std::fill(storage_.begin(), storage_.begin() + imageSize, fillByte);
    std::fill(storage_.begin() + imageSize, storage_.end(), uint8_t{0});
}

}  // namespace tolva
