/*
 * Builds the starting options and completes them once the caller's own choices are in.
 * settle_options has to run before locate_source_and_names, which fills in an empty listing name
 * and would make every listing look asked for.
 */
#include "library/option_defaults.h"

#include <optional>
#include <string>

#include "product.h"

namespace tolva {

namespace {

constexpr size_t includePathLimit = 255;

}  // namespace

AssemblerOptions default_options() {
    AssemblerOptions options;
    options.banner = std::string(productName) + std::string(bannerFamily) + std::string(bannerVersion);
    return options;
}

void append_include_entry(AssemblerOptions& options, std::string_view entry) {
    std::string& includePath = options.includePath;
    // A path of just ";" gets no second separator: adding "inc" and then "lib" gives ";inc;lib".
    if (includePath != ";") includePath += ';';
    includePath += entry;
    // The cut can fall inside an entry, and once the path is full later entries are lost whole.
    if (includePath.size() > includePathLimit) includePath.resize(includePathLimit);
}

void settle_options(AssemblerOptions& options, Platform& platform, bool levelGiven) {
    if (std::optional<std::string> include = platform.environment("INCLUDE")) {
        append_include_entry(options, *include);
    }
    // Comes before the zero checks, so a named listing gets level 1 instead of noListingLevel.
    if (!options.listingName.empty() && !levelGiven) options.pass2ListingLevel = 1;
    if (options.pass1ListingLevel == 0) options.pass1ListingLevel = noListingLevel;
    if (options.pass2ListingLevel == 0) options.pass2ListingLevel = noListingLevel;
}

}  // namespace tolva
