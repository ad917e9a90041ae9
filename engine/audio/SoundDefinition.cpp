#include "engine/audio/SoundDefinition.h"

#include "engine/anim/AssetFieldReader.h"

namespace engine {

SoundDefinition SoundDefinition::fromJson(const Json& json, AssetReader& reader) {
  SoundDefinition d;
  if (!json.is_object() || json.contains("voices")) {
    AssetFieldReader::readRecord(json, d, reader);
    return d;
  }
  // A single voice written at the top level, beside the definition's own members.
  AssetFieldReader::KeyList definitionKeys, voiceKeys;
  d.fields(definitionKeys);
  SoundVoice single;
  single.fields(voiceKeys);
  AssetFieldReader::readRecord(json, d, reader, voiceKeys.names);
  AssetFieldReader visitor(json, reader);
  single.fields(visitor);
  d.voices.push_back(single);
  return d;
}

}  // namespace engine
