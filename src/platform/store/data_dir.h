#pragma once

#include <filesystem>

namespace qv {

// Where the progress store lives unless the app is given --data-dir: $XDG_DATA_HOME/quorvane
// when that is an absolute path, else $HOME/.local/share/quorvane, else a folder in the
// system's temporary directory.
std::filesystem::path defaultDataDir();

}  // namespace qv
