#include "output/dependency_file.h"

#include <memory>
#include <string>

#include "listing/message_printer.h"
#include "output/output_files.h"
#include "tolva/platform.h"

namespace tolva {

namespace {

/// The widest line of the rule, its continuation mark " \" included; a longer
/// name still goes on a line of its own.
constexpr size_t lineWidth = 79;
constexpr std::string_view continuation = " \\\n";
constexpr size_t markWidth = continuation.size() - 1;

bool takes_backslash(char c) { return c == ' ' || c == '#' || c == ':'; }

/// Appends the names to the text, each after a space, continuing the line
/// before a name that would take it past the width.
void append_prerequisites(std::string& text, size_t column, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::string quoted = make_quoted(name);
        if (column > 0 && column + 1 + quoted.size() + markWidth > lineWidth) {
            text += continuation;
            column = 0;
        }
        text += ' ';
        text += quoted;
        column += 1 + quoted.size();
    }
}

}  // namespace

std::string make_quoted(std::string_view name) {
    std::string quoted;
    size_t backslashes = 0;  // the run of backslashes just copied
    for (char c : name) {
        if (takes_backslash(c)) {
            quoted.append(backslashes, '\\');
            quoted += '\\';
        } else if (c == '$') {
            quoted += '$';
        }
        quoted += c;
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return quoted;
}

std::string dependency_text(const DependencyRule& rule) {
    std::string text;
    for (const std::string& target : rule.targets) {
        if (!text.empty()) text += ' ';
        text += make_quoted(target);
    }
    text += ':';
    append_prerequisites(text, text.size(), rule.prerequisites);
    text += '\n';
    for (size_t i = 1; i < rule.prerequisites.size(); ++i) {
        text += '\n';
        text += make_quoted(rule.prerequisites[i]);
        text += ":\n";
    }
    return text;
}

bool write_dependency_file(Platform& platform, MessagePrinter& messages, const std::string& name,
                           const DependencyRule& rule) {
    // A device such as /dev/null is written as it is: a file renamed onto it would replace it.
    const bool device = platform.file_exists(name) && !platform.is_regular_file(name);
    const std::string writtenName = device ? name : temporary_name(name);
    std::unique_ptr<OutputStream> file = platform.create_output(writtenName, StreamMode::text);
    if (!file) {
        messages.cannot_create(name);
        return false;
    }
    file->write(dependency_text(rule));
    const bool written = file->close();
    file.reset();
    if (written && (device || platform.rename_file(writtenName, name))) return true;
    if (written) messages.cannot_create(name);
    else messages.error_writing(name);
    if (!device) platform.remove_file(writtenName);
    return false;
}

}  // namespace tolva
