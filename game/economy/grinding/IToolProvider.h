#pragma once

namespace eng {
class Template;
}

namespace game {

class CurrencyData;

// Knows which tool harvests which currency kind (an axe for wood, a pickaxe for ore...). The scene's
// tool catalogue implements it; a grinder finds it in the scene and grinds nothing without it.
class IToolProvider {
 public:
  virtual ~IToolProvider() = default;

  // The template of the tool for the kind (its root carries an IGrindingTool), or nullptr.
  virtual const eng::Template* GetToolTemplate(const CurrencyData& _Kind) const = 0;
};

}  // namespace game
