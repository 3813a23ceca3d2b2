# The native methods the host activity declares, exported under JNI names made from the host
# class path. One entry a line: "<java name> <kind> <C++ function>", where the C++ function is a
# global function of the game:
#   post    void f(): queued onto the engine's main thread (the host may call from any thread)
#   string  std::string f(): called on the host's thread and returned as a new Java string; it may
#           only read what never changes after start-up
#   direct  written by hand (HostEntryPoints.cpp: the engine's surface, frames, GL surface,
#           touches, back key, pause, resume and finish); the C++ function is "-"
set(PASTA_JNI_NATIVE_METHODS
  "soundOn post soundOn"
  "soundOff post soundOff"
  "bannerAdNotShow post bannerAdNotShow"
  "applovinIdSet string applovinIdSet"
  "rewardAdShowDone post rewardAdShowDone"
  "rewardAdShowFailed post rewardAdShowFailed"
  "fulladCloseAnroid post fulladCloseAnroid"
  "nativeSurfaceCreated direct -"
  "nativeFrame direct -"
  "nativeGlSurfaceCreated direct -"
  "nativeGlSurfaceChanged direct -"
  "nativeGlDrawFrame direct -"
  "nativeTouchesBegan direct -"
  "nativeTouchesMoved direct -"
  "nativeTouchesEnded direct -"
  "nativeTouchesCancelled direct -"
  "nativeBackKey direct -"
  "nativePause direct -"
  "nativeResume direct -"
  "nativeFinish direct -"
)
