// The target's 64 KiB memory image and its usage bitmap.

#include "codegen/memory_image.h"

#include <algorithm>

namespace tolva {

MemoryImage::MemoryImage() : storage_(imageSize + bitmapSize) {
    init_image(defaultFillByte);
}

void MemoryImage::init_image(uint8_t fillByte) {
    fillByte_ = fillByte;
    std::fill(storage_.begin(), storage_.begin() + imageSize, fillByte);
    std::fill(storage_.begin() + imageSize, storage_.end(), uint8_t{0});
}

}  // namespace tolva
