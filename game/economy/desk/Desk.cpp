#include "game/economy/desk/Desk.h"

namespace game {

ENG_COMPONENT(Desk_Character);

}  // namespace game
