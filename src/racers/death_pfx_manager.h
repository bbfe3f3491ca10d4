#pragma once
// DeathPFXManager: the effect and the callout shown when a racer dies, by cause of death.
// Each racer asks it, before its first update, for its own copies of the effects of the
// death types the level's obstructions can deal, so a death only switches objects on.
#include <vector>

#include "core/manager.h"
#include "course/path_obstruction_base.h"
#include "platform/engine/fields.h"
#include "platform/engine/object.h"
#include "platform/engine/template_ref.h"

namespace racers {

class DeathPFXManager : public core::Manager::ManagerBase<DeathPFXManager> {
 public:
  struct DeathPFXInfo {
    course::DeathTypeProperty deathType{course::ObstructionDeathType::Crushed};
    // Only the first entry of each list is used.
    std::vector<platform::TemplateRef> pfxTemplate{platform::TemplateRef{}};
    std::vector<platform::TemplateRef> deathCallouts{platform::TemplateRef{}};

    static void DescribeFields(platform::FieldTable<DeathPFXInfo>& t) {
      t.Add("deathType", &DeathPFXInfo::deathType)
          .Add("pfxTemplate", &DeathPFXInfo::pfxTemplate)
          .Add("deathCallouts", &DeathPFXInfo::deathCallouts);
    }
  };

  static void DescribeFields(platform::FieldTable<DeathPFXManager>& t) {
    t.Add("deathPFXData", &DeathPFXManager::deathPFXData);
  }

  std::vector<DeathPFXInfo> deathPFXData;

  void Save() override {}

  // The death types of the obstructions on the level's master paths, in path order, each
  // once; empty without a paths manager.
  static std::vector<course::ObstructionDeathType> GetUniqueDeathTypesForThisLevel();
  // A new copy of the type's effect (callout) template, or nullptr when none is set.
  platform::Object* GetInstantiatedPFX(course::ObstructionDeathType deathType) const;
  platform::Object* GetInstantiatedDeathCallout(course::ObstructionDeathType deathType) const;

 protected:
  void Initialise() override {}

 private:
  // The first template of the first entry of `deathType` whose first template of that
  // list is set.
  const platform::TemplateRef* Find(course::ObstructionDeathType deathType, bool callout) const;
};

}  // namespace racers
