#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The persistent data folder: the override when given, else $XDG_DATA_HOME/pondaro, else
// $HOME/.local/share/pondaro. Made absolute and created; a failure to create it is logged.
std::filesystem::path resolveDataFolder(const std::optional<std::filesystem::path>& override);

// The process-wide data folder; resolved from the environment on first use unless set before.
// Set it at start-up, before anything holds on to the returned reference.
const std::filesystem::path& dataFolder();
void setDataFolder(std::filesystem::path folder);

// Why nothing can be saved in the folder (it cannot be made, or a file cannot be created in it),
// found by writing a probe file; nullopt when it can be written.
std::optional<std::string> writeProblem(const std::filesystem::path& folder);

}  // namespace engine
