#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace eng::ui {

class Label;

// Counts the clicks of a button and shows them in a label through a format in which "{n}" is the
// count ("Tapped {n} times"): a visible, testable reaction for demo screens and whole-game tests.
class ClickCounter : public Component {
 public:
  static void BindFields(Fields<ClickCounter>& f);
  int Count() const { return m_Count; }

  Ref<Button> m_Button;
  Ref<Label> m_Label;
  std::string m_Format = "{n}";

 protected:
  void OnCreate() override;

 private:
  void Show();
  int m_Count = 0;
};

}  // namespace eng::ui
