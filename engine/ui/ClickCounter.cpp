/*
 * Counts how often a button's action is raised and writes the count into a label. The label keeps
 * its own text until the first click, since Show runs only from the handler.
 */
#include "engine/ui/ClickCounter.h"

#include "engine/core/Log.h"
#include "engine/ui/Label.h"

#include "engine/data/Fields.h"

namespace eng::ui {

void ClickCounter::BindFields(Fields<ClickCounter>& f) {
  f("m_Button", &ClickCounter::m_Button);
  f("m_Label", &ClickCounter::m_Label);
  f("m_Format", &ClickCounter::m_Format);
}
ENG_COMPONENT(ClickCounter);

void ClickCounter::OnCreate() {
  if (!m_Button) {
    Log::Warning("UI: the click counter on '" + GetObject().Path() + "' has no button");
    return;
  }
  // Joins the action the button has now: if SetAction replaces it later, clicks no longer count
  // here, and another button sharing it counts too.
  m_Button->OnClick().Connect(*this, [this] {
    ++m_Count;
    Show();
  });
}

void ClickCounter::Show() {
  if (!m_Label) return;
  std::string text = m_Format;
  const std::string n = std::to_string(m_Count);
  // The search resumes behind the inserted number; at 12, "{n}/{n}" becomes "12/12".
  for (std::size_t at = text.find("{n}"); at != std::string::npos; at = text.find("{n}", at + n.size())) text.replace(at, 3, n);
  m_Label->SetText(text);
}

}  // namespace eng::ui
