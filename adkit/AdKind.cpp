/*
 * Maps an ad kind to a fixed lower-case word; a value outside the enumerators falls through to
 * "?".
 */
#include "adkit/AdKind.h"

namespace adkit {

const char* adKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
    case AdKind::Video:
      return "video";
  }
  return "?";
}

}  // namespace adkit
