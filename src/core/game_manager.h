#pragma once
// The start-up object: creates the configured managers one per frame, covers the
// screen, asks for the first scene and reveals the screen; saves the game.
#include <vector>

#include "core/manager.h"
#include "platform/engine/routine.h"
#include "platform/engine/template_ref.h"

namespace core {

class GameManager : public Manager::ManagerBase<GameManager> {
 public:
  static void DescribeFields(platform::FieldTable<GameManager>& t) {
    t.Add("managerParentObject", &GameManager::managerParentObject);
    t.Add("managerTemplates", &GameManager::managerTemplates);
  }

  // False until every manager is created, the screen is covered and the first scene
  // was asked for.
  bool HasLoadedManagers() const { return hasLoadedManagers; }

  // The central save: every manager in manager order, then every changed value.
  void Save() override;

  const std::vector<platform::Ref<Manager>>& ManagerObjects() const { return managerObjects; }

  // Configured in the scene: where the managers go, and which to make, in order.
  platform::Ref<platform::Object> managerParentObject;
  std::vector<platform::TemplateRef> managerTemplates;

 protected:
  void Initialise() override;
  void OnApplicationQuit() override { Save(); }
  void OnDestroy() override;

 private:
  void LoadManagers(const std::vector<platform::TemplateRef>& templates);
  platform::Routine LoadManagersRoutine(std::vector<platform::TemplateRef> templates);

  std::vector<platform::Ref<Manager>> managerObjects;
  bool hasLoadedManagers = false;
};

}  // namespace core
