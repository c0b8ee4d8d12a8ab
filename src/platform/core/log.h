#pragma once

#include <string_view>

namespace qv {

// Warnings for people, tagged by subsystem ("SCENE: ..."), on standard error. Standard output
// belongs to the console's query lines.
void logWarning(std::string_view subsystem, std::string_view message);

// The game's own debug lines ("OK : "), which players' consoles show; printed on standard output.
void logDebugLine(std::string_view line);

}  // namespace qv
