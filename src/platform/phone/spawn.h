#pragma once

#include <string>
#include <vector>

namespace qv {

// Starts argv[0], found on PATH, with exactly these arguments and no shell, and returns at once
// with its process id, or -1 when it could not be started (the reason is logged). A background
// waiter reaps the child when it ends, so none is left a zombie. The child's standard output goes
// to standard error, which keeps the console's query lines clean; its standard input is empty.
int spawnDetached(const std::vector<std::string>& argv);

}  // namespace qv
