#pragma once
// The files of an assembly in the editor: an open buffer stands for the file
// of its name, whether or not it was saved; every other file is read from
// the host. Nothing is written, as the library's silent runs ask.

#include <memory>
#include <string>

#include "lsp/documents.h"
#include "platform/forwarding_platform.h"

namespace tolva::lsp {

class BufferPlatform final : public ForwardingPlatform {
  public:
    BufferPlatform(Platform& host, const Documents& documents) : ForwardingPlatform(host), documents(documents) {}

    std::unique_ptr<InputFile> open_input(const std::string& name) override;
    bool file_exists(const std::string& name) override;
    FileKind file_kind(const std::string& name) override;

  private:
    const std::string* buffer_of(const std::string& name) const;
    const Documents& documents;
};

}  // namespace tolva::lsp
