/*
 * Counts content faults and limits their log lines: with a limit of 50, 53 faults give 50 lines
 * and, on destruction, one saying that 3 more were not shown.
 */
#include "engine/content/LoadContext.h"

#include "engine/content/AssetLibrary.h"
#include "engine/util/Log.h"

namespace engine {

LoadContext::LoadContext(AssetLibrary* library, std::string file)
    : library_(library), file_(std::move(file)) {}

LoadContext::~LoadContext() {
  if (faults_ > kLoggedFaults) {
    log::error(file_ + ": " + std::to_string(faults_ - kLoggedFaults) + " more faults not shown");
  }
}

void LoadContext::fail(std::string_view what) {
  ++faults_;
  // The library counts every fault, including those past the log limit.
  if (library_ != nullptr) library_->countFault();
  if (faults_ <= kLoggedFaults) log::error(file_ + ": " + path() + ": " + std::string(what));
}

}  // namespace engine
