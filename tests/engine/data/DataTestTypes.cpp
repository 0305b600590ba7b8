/*
 * Binds the members of the data test types to the names used for them in JSON, with the ranges
 * that reading enforces, and registers the types. DataWatcher also logs which references had been
 * resolved by the time its creation hook ran.
 */
#include "tests/engine/data/DataTestTypes.h"

#include "engine/data/Fields.h"

namespace datatest {

void DataStep::BindFields(eng::Fields<DataStep>& f) {
  f("m_HitCount", &DataStep::m_HitCount).Range(0, 10);
  f("m_Reward", &DataStep::m_Reward);
  f("m_Model", &DataStep::m_Model);
}

// A template over the bound class, so that DataTool can list the DataItem fields as its own before
// it adds m_Power.
template <class C>
void DataItem::BindItemFields(eng::Fields<C>& f) {
  f("m_Title", &DataItem::m_Title);
  f("m_Price", &DataItem::m_Price).Range(0, 1000);
  f("m_Upgrade", &DataItem::m_Upgrade);
  f("m_Template", &DataItem::m_Template);
}
void DataItem::BindFields(eng::Fields<DataItem>& f) { BindItemFields(f); }

void DataTool::BindFields(eng::Fields<DataTool>& f) {
  BindItemFields(f);
  f("m_Power", &DataTool::m_Power);
}

void DataOther::BindFields(eng::Fields<DataOther>& f) { f("m_On", &DataOther::m_On); }

void DataTag::BindFields(eng::Fields<DataTag>& f) { f("m_Value", &DataTag::m_Value); }

void DataProbe::BindFields(eng::Fields<DataProbe>& f) {
  f("m_Flag", &DataProbe::m_Flag);
  f("m_Count", &DataProbe::m_Count);
  f("m_Big", &DataProbe::m_Big);
  f("m_Speed", &DataProbe::m_Speed).Range(0, 100);
  f("m_Precise", &DataProbe::m_Precise);
  f("m_Label", &DataProbe::m_Label);
  f("m_Size", &DataProbe::m_Size);
  f("m_Offset", &DataProbe::m_Offset);
  f("m_Color", &DataProbe::m_Color);
  f("m_Turn", &DataProbe::m_Turn);
  f("m_Ease", &DataProbe::m_Ease);
  f("m_Mode", &DataProbe::m_Mode);
  f("m_Numbers", &DataProbe::m_Numbers);
  f("m_Switches", &DataProbe::m_Switches);
  f("m_Words", &DataProbe::m_Words);
  f("m_Main", &DataProbe::m_Main);
  f("m_Steps", &DataProbe::m_Steps);
  f("m_Target", &DataProbe::m_Target);
  f("m_Targets", &DataProbe::m_Targets);
  f("m_Peer", &DataProbe::m_Peer);
  f("m_Tag", &DataProbe::m_Tag);
  f("m_Tagged", &DataProbe::m_Tagged);
  f("m_Item", &DataProbe::m_Item);
  f("m_Tool", &DataProbe::m_Tool);
  f("m_Spawn", &DataProbe::m_Spawn);
}

// One list for the whole process, not emptied here, so a test that counts entries has to clear it
// first.
std::vector<DataWatcher::Seen>& DataWatcher::Log() {
  static std::vector<Seen> log;
  return log;
}

void DataWatcher::BindFields(eng::Fields<DataWatcher>& f) {
  f("m_Sibling", &DataWatcher::m_Sibling);
  f("m_Later", &DataWatcher::m_Later);
}

void DataWatcher::OnCreate() {
  Seen seen;
  // References are checked before use, so an unresolved sibling leaves siblingValue at -1, which
  // differs from the default m_Value of 0.
  seen.siblingResolved = static_cast<bool>(m_Sibling);
  if (m_Sibling) seen.siblingValue = m_Sibling->m_Value;
  seen.laterResolved = static_cast<bool>(m_Later);
  if (m_Later) seen.laterChildren = m_Later->ChildCount();
  Log().push_back(seen);
}

// DataStep has no line here, as it is registered when DataProbe binds its fields.
ENG_RECORD(DataItem);
ENG_RECORD(DataTool);
ENG_RECORD(DataOther);
ENG_COMPONENT(DataTag);
ENG_COMPONENT(DataProbe);
ENG_COMPONENT(DataWatcher);

}  // namespace datatest
