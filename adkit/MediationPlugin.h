// The kit's mediation plugin. On a device it wires the networks behind AdMob together; here it
// only needs to be initialised, which the call record shows. Owned by AdKit.
#pragma once

namespace adkit {

class AdKit;

class MediationPlugin {
 public:
  explicit MediationPlugin(AdKit& kit) : kit_(kit) {}
  MediationPlugin(const MediationPlugin&) = delete;
  MediationPlugin& operator=(const MediationPlugin&) = delete;

  void init();  // a second init is reported and changes nothing
  bool isInitialised() const { return initialised_; }

 private:
  friend class AdKit;
  void reset() { initialised_ = false; }

  AdKit& kit_;
  bool initialised_ = false;
};

}  // namespace adkit
