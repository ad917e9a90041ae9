#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/ScriptCommand.h"

namespace engine {

// Plays a scripted session: input, waits, focus changes, wall-clock jumps, screenshots and quit.
//
// One command per line; '#' starts a comment. Positions are screen pixels from the bottom-left.
//   wait 1.5s | wait 30f          game-time seconds or frames
//   press X Y | move X Y | release X Y | tap X Y
//   keydown NAME | keyup NAME | key NAME      (key: down this frame, up the next)
//   text WORDS...                 typed text
//   focus lost | focus gained
//   clock +90s | clock +31m | clock +2h | clock +1d | clock set 2026-12-23T10:00:00
//   screenshot FILE
//   log WORDS...                  writes an info line (marks a point in the log)
//   quit
class ScriptDriver {
 public:
  struct Hooks {
    std::function<void(const ScriptCommand&)> input;  // press, move, release, tap, keys, text
    std::function<void(bool)> focus;
    std::function<void(double seconds)> clockAdvance;
    std::function<bool(const std::string& localTime)> clockSet;
    std::function<void(const std::string& file)> screenshot;
    std::function<void()> quit;
  };

  // Parses the whole text; a line that cannot be read is reported with its number and nothing runs.
  static std::optional<std::vector<ScriptCommand>> parse(const std::string& text,
                                                         std::string& error);
  static std::optional<ScriptDriver> load(const std::string& file, std::string& error);

  explicit ScriptDriver(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}
  void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  // Runs every command that is due before the coming frame; waits hold the rest back.
  void beforeFrame(double gameTime);
  bool finished() const { return next_ >= commands_.size() && !keyUpPending_; }
  const std::vector<ScriptCommand>& commands() const { return commands_; }
  // What was delivered to the input hook, in order (for runs without an input system).
  const std::vector<ScriptCommand>& deliveredInput() const { return delivered_; }

 private:
  void run(const ScriptCommand& c);

  std::vector<ScriptCommand> commands_;
  Hooks hooks_;
  size_t next_ = 0;
  bool waiting_ = false;
  double waitUntilTime_ = 0;
  long long framesLeft_ = 0;
  bool keyUpPending_ = false;
  std::string pendingKey_;
  std::vector<ScriptCommand> delivered_;
};

}  // namespace engine
