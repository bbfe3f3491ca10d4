#pragma once
// How the localisation layer shows a short message on screen without knowing the
// interface: the text callout manager (a folder above) registers itself here
// (core::ServiceSlot<ITextCalloutService>) and shows the text in screen coordinates.
#include <string>

namespace localisation {

class ITextCalloutService {
 public:
  virtual ~ITextCalloutService() = default;
  virtual void SpawnScreenText(const std::string& text) = 0;
};

}  // namespace localisation
