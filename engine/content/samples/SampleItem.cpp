/*
 * Registers SampleItem as a definition type under its name.
 */
#include "engine/content/samples/SampleItem.h"

#include "engine/content/DefinitionRegistry.h"

ENGINE_REGISTER_DEFINITION(engine::samples::SampleItem, "SampleItem");
