/*
 * Reads a session script into commands and plays them frame by frame. load reads the file and
 * passes its text to parse, which accepts the script as a whole or stops at the first bad line.
 * beforeFrame, called once per frame, moves next_ through the commands until a wait, a key tap or
 * quit holds the rest back, and run hands each command to its hook. A wait and a pending key
 * release are kept in members between calls.
 */
#include "engine/runtime/ScriptDriver.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/input/KeyNames.h"
#include "engine/util/Log.h"

namespace engine {
namespace {

// The whole string must be a number: "12px" fails because parsing stops before the end, and an
// empty string fails too. from_chars ignores the locale and takes no leading '+'.
bool toDouble(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

// Drops only the blanks between the command word and its text; inner and trailing spaces stay.
std::string restOf(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  const size_t b = rest.find_first_not_of(" \t");
  return b == std::string::npos ? std::string() : rest.substr(b);
}

// "1.5s" -> seconds; "30f" or "30" with "frames" -> frames.
bool parseWait(std::istringstream& in, ScriptCommand& c) {
  std::string amount, unit;
  in >> amount >> unit;
  // back() below needs at least one character.
  if (amount.empty()) return false;
  char suffix = amount.back();
  if (suffix == 's' || suffix == 'f') amount.pop_back();
  if (!toDouble(amount, c.number) || c.number < 0) return false;
  if (suffix == 'f' || unit == "frames" || unit == "frame") {
    c.kind = ScriptCommand::Kind::WaitFrames;
  } else {
    // A bare number without a unit, such as "wait 2", means seconds.
    c.kind = ScriptCommand::Kind::WaitSeconds;
  }
  return true;
}

bool parseClock(std::istringstream& in, ScriptCommand& c) {
  std::string arg;
  in >> arg;
  if (arg == "set") {
    // The time is taken as one word and not checked here; the clockSet hook judges it when the
    // command runs.
    c.kind = ScriptCommand::Kind::ClockSet;
    in >> c.text;
    return !c.text.empty();
  }
  // The shortest valid jump has a sign, one digit and a unit, as in "+5s".
  if (arg.size() < 3 || (arg[0] != '+' && arg[0] != '-')) return false;
  const char unit = arg.back();
  double scale = 0;
  switch (unit) {
    case 's':
      scale = 1;
      break;
    case 'm':
      scale = 60;
      break;
    case 'h':
      scale = 3600;
      break;
    case 'd':
      scale = 86400;
      break;
    default:
      return false;
  }
  double n = 0;
  // Cuts off sign and unit: "+31m" leaves "31", which times 60 gives 1860 seconds; "-31m" gives
  // -1860.
  if (!toDouble(arg.substr(1, arg.size() - 2), n)) return false;
  c.kind = ScriptCommand::Kind::ClockAdvance;
  c.number = (arg[0] == '-' ? -n : n) * scale;
  return true;
}

bool parseLine(const std::string& line, ScriptCommand& c, bool& empty) {
  // The cut comes before any command is read, so a '#' also ends the words of text and log.
  std::istringstream in(line.substr(0, line.find('#')));
  std::string word;
  // A blank or comment-only line is a success with `empty` set, and parse then adds no command.
  empty = !(in >> word);
  if (empty) return true;
  using K = ScriptCommand::Kind;
  auto position = [&](K kind) {
    std::string xs, ys;
    in >> xs >> ys;
    double x = 0, y = 0;
    if (!toDouble(xs, x) || !toDouble(ys, y)) return false;
    c.kind = kind;
    c.x = static_cast<float>(x);
    c.y = static_cast<float>(y);
    return true;
  };
  // Takes a single word, so key names and screenshot files cannot contain spaces.
  auto named = [&](K kind) {
    c.kind = kind;
    in >> c.text;
    return !c.text.empty();
  };
  if (word == "wait") return parseWait(in, c);
  if (word == "press") return position(K::Press);
  if (word == "move") return position(K::Move);
  if (word == "release") return position(K::Release);
  if (word == "tap") return position(K::Tap);
  if (word == "keydown") return named(K::KeyDown);
  if (word == "keyup") return named(K::KeyUp);
  if (word == "key") return named(K::Key);
  if (word == "screenshot") return named(K::Screenshot);
  if (word == "clock") return parseClock(in, c);
  if (word == "quit") {
    c.kind = K::Quit;
    return true;
  }
  if (word == "text" || word == "log") {
    c.kind = word == "text" ? K::Text : K::Log;
    c.text = restOf(in);
    return true;
  }
  if (word == "focus") {
    std::string which;
    in >> which;
    if (which != "lost" && which != "gained") return false;
    c.kind = which == "lost" ? K::FocusLost : K::FocusGained;
    return true;
  }
  return false;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> ScriptDriver::parse(const std::string& text,
                                                              std::string& error) {
  std::vector<ScriptCommand> out;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // load opens the file in binary mode, so Windows line endings arrive here; without this, text
    // and log would keep the '\r'.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ScriptCommand c;
    bool empty = false;
    if (!parseLine(line, c, empty)) {
      error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
      return std::nullopt;
    }
    if (empty) continue;
    const bool keyCommand = c.kind == ScriptCommand::Kind::Key ||
                            c.kind == ScriptCommand::Kind::KeyDown ||
                            c.kind == ScriptCommand::Kind::KeyUp;
    // Key names are checked while parsing, so a misspelt one stops the script before its first
    // command plays.
    if (keyCommand && !KeyNames::known(c.text)) {
      error = "line " + std::to_string(number) + ": unknown key \"" + c.text +
              "\" (keys: " + KeyNames::list() + ")";
      return std::nullopt;
    }
    c.line = number;
    out.push_back(std::move(c));
  }
  return out;
}

std::optional<ScriptDriver> ScriptDriver::load(const std::string& file, std::string& error) {
  std::ifstream f(file, std::ios::binary);
  if (!f) {
    error = "cannot open script " + file;
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  auto commands = parse(ss.str(), error);
  if (!commands) {
    error = file + ": " + error;
    return std::nullopt;
  }
  return ScriptDriver(std::move(*commands));
}

void ScriptDriver::beforeFrame(double gameTime) {
  // The release comes before the wait check, so a key goes up on the next call even when a wait
  // follows it.
  if (keyUpPending_) {
    keyUpPending_ = false;
    ScriptCommand up;
    up.kind = ScriptCommand::Kind::KeyUp;
    up.text = pendingKey_;
    run(up);
  }
  if (waiting_) {
    // A positive framesLeft_ marks a frame wait, zero a timed one. With "wait 2f" met before frame
    // 10, the call before frame 11 leaves 1 and returns; the call before frame 12 reaches 0 and
    // goes on.
    if (framesLeft_ > 0) {
      if (--framesLeft_ > 0) return;
    } else if (gameTime + 1e-9 < waitUntilTime_) {
      return;
    }
    waiting_ = false;
  }
  while (next_ < commands_.size()) {
    const ScriptCommand& c = commands_[next_++];
    if (c.kind == ScriptCommand::Kind::WaitSeconds) {
      waiting_ = true;
      framesLeft_ = 0;
      // Counted from the game time at which the wait is reached. Even "wait 0s" holds the rest
      // until the next call.
      waitUntilTime_ = gameTime + c.number;
      return;
    }
    if (c.kind == ScriptCommand::Kind::WaitFrames) {
      // Less than one frame is no wait at all; fractions above that are cut, so 2.7 waits two
      // frames.
      if (c.number < 1) continue;
      waiting_ = true;
      framesLeft_ = static_cast<long long>(c.number);
      return;
    }
    run(c);
    // Stopping after a key gives it one frame held down before later commands run; stopping after
    // quit leaves the rest unplayed.
    if (c.kind == ScriptCommand::Kind::Key || c.kind == ScriptCommand::Kind::Quit) return;
  }
}

void ScriptDriver::run(const ScriptCommand& c) {
  using K = ScriptCommand::Kind;
  switch (c.kind) {
    case K::FocusLost:
    case K::FocusGained:
      if (hooks_.focus) hooks_.focus(c.kind == K::FocusGained);
      break;
    case K::ClockAdvance:
      if (hooks_.clockAdvance) hooks_.clockAdvance(c.number);
      break;
    case K::ClockSet:
      if (hooks_.clockSet && !hooks_.clockSet(c.text)) {
        log::error("script line " + std::to_string(c.line) + ": bad time \"" + c.text + "\"");
      }
      break;
    case K::Screenshot:
      if (hooks_.screenshot) hooks_.screenshot(c.text);
      break;
    case K::Log:
      log::info("script: " + c.text);
      break;
    case K::Quit:
      if (hooks_.quit) hooks_.quit();
      break;
    case K::Key: {
      // The press goes through run as a plain KeyDown, so the input hook sees only down and up.
      // finished() stays false until the release is sent.
      ScriptCommand down = c;
      down.kind = K::KeyDown;
      run(down);
      keyUpPending_ = true;
      pendingKey_ = c.text;
      break;
    }
    default:
      // Recorded even when no input hook is set.
      delivered_.push_back(c);
      if (hooks_.input) hooks_.input(c);
      break;
  }
}

}  // namespace engine
