#include "core/game_manager.h"

#include "core/prefs_value_handler.h"
#include "core/startup_services.h"
#include "platform/engine/component_registry.h"

namespace core {
using namespace platform;

SK_REGISTER_COMPONENT(GameManager);

namespace {
// The active manager that provides `Service`, with the same error as a missing instance.
template <class Service>
Service* FindService(const char* managerName) {
  if (Service* s = FindObjectOfType<Service>()) return s;
  Log::Error(std::string("You are trying to call upon the instance of ") + managerName +
             ", but it does not exist in the scene. You'll need to add it manually first.");
  return nullptr;
}
}  // namespace

void GameManager::Initialise() {
  LoadManagers(managerTemplates);
  DontDestroyOnLoad(&GetObject());
}

void GameManager::LoadManagers(const std::vector<TemplateRef>& templates) {
  StartRoutine(LoadManagersRoutine(templates));
}

Routine GameManager::LoadManagersRoutine(std::vector<TemplateRef> templates) {
  // 1. The managers' parent lives under this object, so it survives scene loads with it.
  Transform* parent = &GetTransform();
  if (Object* configured = managerParentObject.Get()) {
    configured->GetTransform().SetParent(&GetTransform());
    parent = &configured->GetTransform();
  } else {
    Log::Error(
        "GameManager has no managerParentObject; managers are placed under the GameManager "
        "itself.");
  }
  hasLoadedManagers = false;

  // 2–4. One manager per frame, in order (an empty list goes straight on).
  managerObjects.assign(templates.size(), Ref<Manager>());
  {
    for (size_t i = 0; i < templates.size(); ++i) {
      if (templates[i].Empty()) {
        Log::Error("Failed to load manager at index " + std::to_string(i));
        continue;
      }
      // Creating it runs its creation step at once: it registers and initialises itself.
      Object* made = Instantiate(templates[i]);
      if (!made) {
        Log::Error("Failed to load manager at index " + std::to_string(i));
        continue;
      }
      made->GetTransform().SetParent(parent);
      made->SetName(templates[i].ShortName());
      Manager* manager = made->GetComponent<Manager>();
      managerObjects[i] = manager;
      if (manager) {
        Log::Info("Loaded Manager [ " + std::string(manager->TypeName()) + " ]");
      } else {
        Log::Error("Template \"" + templates[i].name + "\" at index " + std::to_string(i) +
                   " holds no manager.");
      }
      co_await NextFrame();
    }
  }

  // 5. Cover the screen at once.
  IScreenFader* fader = FindService<IScreenFader>("ScreenManager");
  // Never a ?: inside co_await: GCC 12 evaluates both arms there, even through null.
  RoutineHandle fadeDown;
  if (fader) fadeDown = fader->FadeDown(0.0f);
  co_await fadeDown;

  // 6. Ask for the first scene.
  if (IFirstSceneLoader* loader = FindService<IFirstSceneLoader>("SceneManager"))
    loader->LoadFirstScene();
  hasLoadedManagers = true;

  // 7. Reveal it.
  fader = FindService<IScreenFader>("ScreenManager");
  RoutineHandle fadeUp;
  if (fader) fadeUp = fader->FadeUp(0.25f);
  co_await fadeUp;
}

void GameManager::Save() {
  for (const auto& ref : managerObjects)
    if (Manager* manager = ref.Get()) manager->Save();
  PrefsValueHandler::SaveAllDirtyPrefs();
}

void GameManager::OnDestroy() {
  for (const auto& ref : managerObjects)
    if (Manager* manager = ref.Get()) platform::Destroy(&manager->GetObject());
  managerObjects.clear();
}

}  // namespace core
