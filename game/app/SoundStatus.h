// The two sound switches: each sets its global, stores it and applies the volume at once.
// Callers pass 1.0 (on) or 0.0 (off); the sound buttons call both with the same value.
#pragma once

// isMusicOn = (on != 0), stored as "isMusicOn"; music volume 0.4 when on, else 0.
void setMusicStatus(float on);
// isSoundOn = (on != 0), stored as "isSoundOn"; effects volume 1.0 when on, else 0.
void setSoundStatus(float on);
