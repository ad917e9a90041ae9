#pragma once

#include <atomic>
#include <memory>
#include <string>

namespace engine {

// A mixer group that players feed: its volume (and its parents') scales everything routed to it,
// also while it plays. A JSON asset: {"volume": 0.8, "parent": "Showcase/Sounds/Master"}.
class AudioMixerGroup {
 public:
  explicit AudioMixerGroup(std::string name, float volume = 1,
                           std::shared_ptr<AudioMixerGroup> parent = nullptr);

  static std::shared_ptr<AudioMixerGroup> loadAsset(const std::string& path);

  const std::string& name() const { return name_; }
  float volume() const { return volume_.load(std::memory_order_relaxed); }
  void setVolume(float volume);
  bool muted() const { return muted_.load(std::memory_order_relaxed); }
  void setMuted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
  const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
  // Own volume times every parent's; 0 when this or a parent is muted.
  float effectiveVolume() const;

 private:
  std::string name_;
  std::atomic<float> volume_;
  std::atomic<bool> muted_{false};
  std::shared_ptr<AudioMixerGroup> parent_;
};

}  // namespace engine
