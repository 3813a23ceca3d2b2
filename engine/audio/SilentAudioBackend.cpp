/*
 * Accepts play requests without sound: music only flips flags, and effects always report success.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace eng {

void SilentAudioBackend::playBackgroundMusic(const std::string&, bool) {
  musicPlaying_ = true;
  musicPaused_ = false;
}

bool SilentAudioBackend::playEffect(unsigned, const std::string&, bool, float, float, float) { return true; }

}  // namespace eng
