/*
 * Lets an assembly read the editor's open buffers in place of the files on disk. Each query first
 * looks for a buffer under the absolute form of the name and otherwise passes the name unchanged
 * to the host. The three queries must agree, so that a buffer never saved to disk exists, is a
 * regular file and can be opened.
 */
#include "lsp/buffer_platform.h"

#include <algorithm>
#include <cstring>

#include "lsp/uri.h"

namespace tolva::lsp {

namespace {

/// Reads a copy of a buffer's text taken when the file was opened.
class TextInput final : public InputFile {
  public:
    explicit TextInput(std::string text) : text(std::move(text)) {}

    size_t read(uint8_t* buffer, size_t size) override {
        // At the end of the text the count is 0, which readers take as the end of the file.
        const size_t count = std::min(size, text.size() - position);
        std::memcpy(buffer, text.data() + position, count);
        position += count;
        return count;
    }
    bool failed() const override { return false; }
    FileKind kind() const override { return FileKind::regular; }

  private:
    std::string text;
    size_t position = 0;
};

}  // namespace

const std::string* BufferPlatform::buffer_of(const std::string& name) const {
    // An empty name is turned away before absolute_path could make a path of it.
    if (name.empty()) return nullptr;
    return documents.text_of(absolute_path(name));
}

std::unique_ptr<InputFile> BufferPlatform::open_input(const std::string& name) {
    if (const std::string* text = buffer_of(name)) return std::make_unique<TextInput>(*text);
    return host.open_input(name);
}

bool BufferPlatform::file_exists(const std::string& name) {
    return buffer_of(name) != nullptr || host.file_exists(name);
}

FileKind BufferPlatform::file_kind(const std::string& name) {
    return buffer_of(name) != nullptr ? FileKind::regular : host.file_kind(name);
}

}  // namespace tolva::lsp
