/*
 * Wraps the first open of a FIFO in a stream that copies what it reads into a record, shared
 * between that stream and the map of names. The reading stream marks the record complete or too
 * long, and these marks decide whether a later open replays the bytes, fails or goes to the host.
 */
#include "platform/replaying_platform.h"

#include <algorithm>
#include <cstring>

namespace tolva {

namespace {

using KeptBytes = ReplayingPlatform::KeptBytes;

/// Reads the FIFO and keeps every byte it gives.
class KeepingInputFile final : public InputFile {
  public:
    KeepingInputFile(std::unique_ptr<InputFile> fifo, std::shared_ptr<KeptBytes> kept)
        : fifo(std::move(fifo)), kept(std::move(kept)) {}

    size_t read(uint8_t* buffer, size_t size) override {
        const size_t count = fifo->read(buffer, size);
        if (kept->tooLong) return count;
        if (kept->bytes.size() + count > ReplayingPlatform::maxKeptBytes) {
            kept->tooLong = true;
            // Assigning a new string gives the memory back, which clear() need not do. The caller
            // still gets this block and those after it, so the first reading is not cut short.
            kept->bytes = std::string();
            return count;
        }
        kept->bytes.append(reinterpret_cast<const char*>(buffer), count);
        // A short read is the end of the data, unless reading failed.
        if (count < size && !fifo->failed()) kept->complete = true;
        return count;
    }
    bool failed() const override { return fifo->failed(); }
    FileKind kind() const override { return FileKind::fifo; }

  private:
    std::unique_ptr<InputFile> fifo;
    std::shared_ptr<KeptBytes> kept;
};

/// Reads the kept bytes of a FIFO again.
class KeptInputFile final : public InputFile {
  public:
    explicit KeptInputFile(std::shared_ptr<const KeptBytes> kept) : kept(std::move(kept)) {}

    size_t read(uint8_t* buffer, size_t size) override {
        // Only complete records are replayed, so the bytes no longer grow, and position never
        // passes their end.
        const size_t count = std::min(size, kept->bytes.size() - position);
        std::memcpy(buffer, kept->bytes.data() + position, count);
        position += count;
        return count;
    }
    bool failed() const override { return false; }
    FileKind kind() const override { return FileKind::fifo; }

  private:
    std::shared_ptr<const KeptBytes> kept;
    size_t position = 0;
};

}  // namespace

std::unique_ptr<InputFile> ReplayingPlatform::open_input(const std::string& name) {
    const auto found = kept.find(name);
    if (found != kept.end() && found->second->tooLong) return nullptr;
    if (found != kept.end() && found->second->complete) return std::make_unique<KeptInputFile>(found->second);
    std::unique_ptr<InputFile> file = host.open_input(name);
    if (!file || file->kind() != FileKind::fifo) return file;
    // Opened again before its first reading ended (it includes itself): that reading keeps the bytes.
    if (found != kept.end()) return file;
    auto bytes = std::make_shared<KeptBytes>();
    // Entered before the first read, so that an open during that reading finds the record.
    kept.emplace(name, bytes);
    return std::make_unique<KeepingInputFile>(std::move(file), std::move(bytes));
}

bool ReplayingPlatform::file_exists(const std::string& name) {
    // The kind is asked before the host's file_exists, which may open the file to find out.
    return kept.count(name) != 0 || host.file_kind(name) == FileKind::fifo || host.file_exists(name);
}

}  // namespace tolva
