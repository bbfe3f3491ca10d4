#pragma once
// LevelBase: the level object of a scene — one per scene. When it is created it makes
// itself the scene loader's current scene, loads the screens it needs into the screen
// manager (a type already held stays: screens survive scene loads) and enables its
// default screen; the scene loader then calls LevelUpdate once per frame while the level
// is initialised. Without a scene loader that drives it (tests, tools) the level updates
// itself.
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/fields.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_ref.h"
#include "ui/screen_type.h"

namespace race {

class LevelBase : public platform::Component {
 public:
  // A screen the level needs.
  struct LevelScreens {
    ui::ScreenType ScreenType = ui::ScreenType::None;
    platform::TemplateRef ScreenTemplate;
    static void DescribeFields(platform::FieldTable<LevelScreens>& t) {
      t.Add("screenType", &LevelScreens::ScreenType)
          .Add("screenTemplate", &LevelScreens::ScreenTemplate);
    }
  };

  template <class T>
  static void DescribeFields(platform::FieldTable<T>& t) {
    t.Add("defaultScreenEnabled", &LevelBase::defaultScreenEnabled);
    t.Add("screensToLoad", &LevelBase::screensToLoad);
  }

  // Enabled when the level begins; Invalid (the default) enables none.
  ui::ScreenType defaultScreenEnabled = ui::ScreenType::Invalid;
  // Loaded in order when the level is created, before any racer starts (racers find the
  // start-of-round screen then).
  std::vector<LevelScreens> screensToLoad;

  // The level of the loaded scene, or nullptr.
  static LevelBase* Instance() { return s_levelInstance.Get(); }
  bool IsInitialised() const { return isInitialised; }
  // The active scene's name ("" without one).
  static std::string SceneName();

  // Once per frame while initialised.
  virtual void LevelUpdate() {}

  void LoadScreens();
  void UnloadScreens();

 protected:
  // The creation step: the instance, the scene loader's current scene, LevelInitialise.
  void Awake() override;
  // Marks the level initialised, loads its screens, then LevelBegin.
  virtual void LevelInitialise();
  // Disables the level's other screens and enables the default one.
  virtual void LevelBegin();
  void Update() override;
  void OnDestroy() override;

 private:
  bool isInitialised = false;
  static inline platform::Ref<LevelBase> s_levelInstance;
};

}  // namespace race
