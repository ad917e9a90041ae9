#pragma once

#include <string>

#include "engine/json/Json.h"

namespace engine {

class Component;
class DefinitionAsset;
class GameObject;

// Debug dumps in the form content files use, references written as paths inside the dumped tree.
Json dumpObject(const GameObject& root);
Json dumpComponentFields(const Component& component, const GameObject& root);
Json dumpDefinition(const DefinitionAsset& asset);
std::string dumpObjectText(const GameObject& root);

}  // namespace engine
