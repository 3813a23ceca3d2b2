/*
 * Records every init request, then lets only the first one set the flag.
 */
#include "adkit/MediationPlugin.h"

#include "adkit/AdKit.h"

namespace adkit {

void MediationPlugin::init() {
  kit_.record("mediation.init");
  if (initialised_) {
    kit_.error("mediation.init: the mediation plugin is initialised already");
    return;
  }
  initialised_ = true;
}

}  // namespace adkit
