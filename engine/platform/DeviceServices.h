#pragma once

#include <string>

namespace engine::device {

// A stable identifier of this device for this application: derived from the system's machine
// id where there is one, else made once at random and kept in the data folder.
std::string uniqueIdentifier();

// The system clipboard where a window system runs; the process keeps its own copy either way,
// so that headless runs read back what they put there.
void setClipboardText(const std::string& text);
std::string clipboardText();

}  // namespace engine::device
