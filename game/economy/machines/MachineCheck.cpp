/*
 * Checks the data of a level's machines and reports each problem with the file and path it belongs
 * to. Run visits the stock machines, then the hourly ones, and carries on after a problem so that
 * one pass gathers them all. The keys and records already seen are shared by both visits, which
 * lets it find clashes between the two kinds and check a shared record once.
 */
#include "game/economy/machines/MachineCheck.h"

#include <set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/data/DataError.h"
#include "engine/data/DataLibrary.h"
#include "game/economy/machines/Extractor.h"
#include "game/economy/machines/GenerateCurrency.h"
#include "game/economy/machines/GenerateCurrencyByHour.h"
#include "game/economy/machines/GenerateCurrencyByHourUI.h"
#include "game/economy/upgrades/LevelUpgradeData.h"

namespace game {

namespace {

class Checker {
 public:
  Checker(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors)
      : m_Level(_Level), m_File(_File), m_Errors(_Errors) {}

  bool Run() {
    // This kind must go first: CheckSteps looks at a record once, with the list of its first
    // machine. A record shared with an hourly machine is thus held to the longer list, which
    // includes the hourly one; in the other order a missing frequency would go unreported.
    for (const GenerateCurrency* machine : m_Level.GetComponentsInChildren<GenerateCurrency>(true))
      CheckMachine(*machine, {LevelUpgrade::MACHINE_FREQUENCY, LevelUpgrade::MACHINE_SPOTS});
    for (const GenerateCurrencyByHour* machine : m_Level.GetComponentsInChildren<GenerateCurrencyByHour>(true)) {
      CheckMachine(*machine, {LevelUpgrade::MACHINE_SPOTS});
      CheckHourlyText(*machine);
    }
    return m_Sound;
  }

 private:
  // Every report passes through here, so m_Sound turns false with the first one and stays so.
  void Problem(const std::string& _File, const std::string& _Path, const std::string& _Message) {
    m_Errors.Add(_File, _Path, _Message);
    m_Sound = false;
  }
  void Problem(const eng::Object& _Object, const std::string& _Message) { Problem(m_File, _Object.Path(), _Message); }

  void CheckMachine(const GenerateCurrencyBase& _Machine, const std::vector<LevelUpgrade>& _Reads) {
    const eng::Object& object = _Machine.GetObject();
    const LevelUpgradeData* data = _Machine.m_UpgradeData;
    if (!data) {
      Problem(object, "the machine has no m_UpgradeData: it has no levels, period or capacity");
      // The checks below all read the record or its steps, so they stop here.
      return;
    }
    // Reported here because CheckSteps has nothing to loop over in an empty record.
    if (data->m_Steps.empty()) Problem(RecordFile(*data), "/m_Steps", "a machine's record needs a step at least");
    CheckSteps(*data, _Reads);
    // The joined key is compared, not the pair: record "a" with machine "b_c" and record "a_b"
    // with machine "c" both give "a_b_c" and clash.
    const std::string key = data->m_SaveKey + "_" + object.Name();
    if (!m_Keys.insert(key).second)
      Problem(object, "another machine keeps its state under \"" + key + "\": machine names must be unique per record");
    const Extractor* look = _Machine.m_Extractor.Get();
    // Spare materials are accepted; 2 materials for 3 steps are reported.
    if (!look) Problem(object, "the machine has no m_Extractor: it has no look");
    else if (look->m_RepairedMaterials.size() < data->m_Steps.size())
      Problem(look->GetObject(), "m_RepairedMaterials has " + std::to_string(look->m_RepairedMaterials.size()) +
                                     " materials for the " + std::to_string(data->m_Steps.size()) + " levels of " + data->Id());
    if (!_Machine.m_CurrencyData) Problem(object, "the machine has no m_CurrencyData: it would produce nothing");
  }

  void CheckSteps(const LevelUpgradeData& _Data, const std::vector<LevelUpgrade>& _Reads) {
    if (!m_CheckedRecords.insert(&_Data).second) return;
    // The null pointer only selects the enum by its type. The names are indexed by the enum's
    // value below, so their order must match it.
    const std::vector<std::string>& names = EngEnumNames(static_cast<LevelUpgrade*>(nullptr));
    for (std::size_t i = 0; i < _Data.m_Steps.size(); ++i)
      for (LevelUpgrade wanted : _Reads) {
        bool found = false;
        for (const LevelUpgradeData::Value& value : _Data.m_Steps[i].m_Values) found |= value.m_Upgrade == wanted;
        // The step number in the path counts from 0, so a gap in the third step is reported at
        // "/m_Steps/2/m_Values".
        if (!found)
          Problem(RecordFile(_Data), "/m_Steps/" + std::to_string(i) + "/m_Values",
                  "no " + names[static_cast<std::size_t>(wanted)] + " value: the machines of this record read it at every level");
      }
  }

  void CheckHourlyText(const GenerateCurrencyByHour& _Machine) {
    // The widget is made in the machine's OnCreate, so the level must be instantiated before this
    // check.
    const GenerateCurrencyByHourUI* ui = _Machine.GetUI();
    if (!ui) {
      Problem(_Machine.GetObject(), "m_GenerateCurrencyByHourUITemplate gives no GenerateCurrencyByHourUI: the batch and timer never show");
      return;
    }
    if (ui->m_DisableTextFormat.find(GenerateCurrencyByHourUI::c_ValuePlaceholder) == std::string::npos)
      Problem(_Machine.GetObject(), "the hourly widget's m_DisableTextFormat \"" + ui->m_DisableTextFormat +
                                        "\" has no \"%v\" for the batch");
  }

  std::string RecordFile(const LevelUpgradeData& _Data) const {
    const eng::DataLibrary* library = eng::DataLibrary::Of(m_Level.GetWorld());
    // Without a library the record's id stands in for its file name.
    return library ? library->RecordFile(_Data.Id()) : _Data.Id();
  }

  // The level, file name and error list are borrowed, so a Checker must not outlive the call that
  // supplies them.
  const eng::Object& m_Level;
  const std::string& m_File;
  eng::DataErrors& m_Errors;
  std::set<std::string> m_Keys;
  std::set<const LevelUpgradeData*> m_CheckedRecords;
  bool m_Sound = true;
};

}  // namespace

// True means this pass added no problem, whatever _Errors already held.
bool MachineCheck::Check(const eng::Object& _Level, const std::string& _File, eng::DataErrors& _Errors) {
  return Checker(_Level, _File, _Errors).Run();
}

}  // namespace game
