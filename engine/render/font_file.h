#pragma once
// Finding a font file on the machine at run time.
#include <filesystem>
#include <string>

namespace engine::render {

/// Looks for a font file named `fileName` (such as "DejaVuSans.ttf"): first the file named by the
/// environment variable SHAMBLE_FONT, then the font folders of the XDG data directories, the
/// system and the user. Falls back to any TrueType font there. Empty when there is none.
std::filesystem::path findFontFile(const std::string& fileName);

}  // namespace engine::render
