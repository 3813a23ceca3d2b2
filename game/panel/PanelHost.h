// What the in-play panel may ask of the station it sits on, without knowing the station's class:
// the drink station opens its finished-drink popup, the eating station starts eating. Stations
// that have neither keep the defaults, which do nothing.
#pragma once

class PanelHost {
 public:
  virtual ~PanelHost() = default;
  // Next pressed at the drink station: the popup switches input back on when it is open.
  virtual void PopupCreate() {}
  // Next pressed at the eating station: eating starts and input comes back on.
  virtual void AfterView() {}
};
