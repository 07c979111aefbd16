#pragma once
// The files a run read, in the order it first opened them: the source, the
// source files it includes and the binary and record files. The dependency
// file lists them, and a failed run never removes one of them.

#include <set>
#include <string>
#include <vector>

namespace tolva {

class FilesRead {
  public:
    /// Notes a file under the name it was opened as; a name noted before keeps its first place.
    void note(const std::string& name) {
        if (known.insert(name).second) names.push_back(name);
    }
    /// The names in the order first opened.
    const std::vector<std::string>& in_order() const { return names; }

  private:
    std::vector<std::string> names;
    std::set<std::string> known;
};

}  // namespace tolva
