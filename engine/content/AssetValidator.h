#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/json/Json.h"

namespace engine {

class ResourceStore;

// Checks a content file of a kind that another layer reads; returns its number of faults, each
// reported as an error line naming the file.
using ContentCheck = std::function<size_t(const ResourceStore& store, const std::string& path,
                                          const Json& document)>;
void addContentCheck(std::string kind, ContentCheck check);

// Loads every JSON content file below the store's root (scenes, templates, definitions, and the
// kinds given to addContentCheck) and reports every fault as an error line. Files without a
// "kind" belong to readers of their own and are only parsed. Returns the number of faults.
int validateAssets(const ResourceStore& store);

}  // namespace engine
