// Where the game keeps what it saves (the preference store), when the command line
// names no --data-dir.
#pragma once

#include <string>

namespace engine {

/// `$XDG_DATA_HOME/strikepoint`, else `$HOME/.local/share/strikepoint`, else
/// `./strikepoint-data`. An empty or relative variable counts as unset: the XDG rules ask
/// it of XDG_DATA_HOME, and a relative HOME would move with the working folder.
std::string DefaultDataDir();

}  // namespace engine
