/*
 * Registers the chest record; CurrencyData::GetChestReward supplies the amount shown.
 */
#include "game/bonus/RVBonusData_Chest.h"

#include "engine/data/Fields.h"
#include "game/economy/currency/CurrencyData.h"

namespace game {

ENG_RECORD(RVBonusData_Chest);

}  // namespace game
