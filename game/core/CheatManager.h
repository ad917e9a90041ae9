#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace pondaro {

// The developer console: an entered "word-argument" changes coins, level points, the reload
// period or the ducks, or creates an object at the farmer. It exists only in developer runs.
class CheatManager : public engine::Component {
 public:
  engine::Ref<engine::InputField> textEnter;
  // Shows the console's answer to a text it does not know.
  engine::Ref<engine::Text> answerTxt;
  // The last entered command.
  std::string cheat;

  template <class V>
  void fields(V& v) {
    v("textEnter", textEnter);
    v("answerTxt", answerTxt);
  }

  // Reads the input's text as a command and empties the input for the next one (bound to the
  // input's end of edit).
  void TextEnter();
  // Runs a command text as if it had been entered.
  void Command(const std::string& text);

 protected:
  void awake() override;

 private:
  void AddCoins(int n);
  void MakeObject(const std::string& templateName);
  void FillDucks();
  void Answer(const std::string& line);
};

}  // namespace pondaro
