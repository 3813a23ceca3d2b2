/*
 * Runs each placement through idle, loading and loaded, with the outcome of a load fixed by the
 * config at the moment it is cached. cache() only sets the slot's state and due time; advance(),
 * driven by the kit's update, later ends the loads and tells the listener. show() turns a loaded
 * full-screen ad back to idle and hands the screen to the kit, which calls finishFullScreen() when
 * the ad closes. Listener callbacks may re-enter the plugin, so slot state is settled before each
 * call and the listener pointer is read again every time.
 */
#include "adkit/AdMobPlugin.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "adkit/AdKit.h"

namespace adkit {

// The call is recorded before any check, so rejected calls show up in the record too. The whole
// table is checked before the first slot is stored, which is why one bad entry leaves the plugin
// uninitialised and a corrected table can be passed again.
void AdMobPlugin::init(const std::vector<AdMobPlacement>& placements) {
  std::string call = "admob.init";
  for (const AdMobPlacement& p : placements) call += " " + p.name;
  kit_.record(call);
  if (initialised_) {
    kit_.error("admob.init: the AdMob plugin is initialised already");
    return;
  }
  std::set<std::string> seen;
  for (const AdMobPlacement& p : placements) {
    if (p.name.empty() || p.kind == AdKind::Video || !seen.insert(p.name).second) {
      kit_.error("admob.init: placement '" + p.name + "' " +
                 (p.name.empty()            ? "has no name"
                  : p.kind == AdKind::Video ? "is a video; AdMob serves banner, interstitial and rewarded"
                                            : "is declared twice") +
                 "; nothing is initialised");
      return;
    }
  }
  for (const AdMobPlacement& p : placements) slots_[p.name] = Slot{.kind = p.kind, .adUnitId = p.adUnitId};
  initialised_ = true;
}

void AdMobPlugin::setListener(AdMobListener* listener) {
  kit_.record(listener ? "admob.setListener" : "admob.setListener none");
  listener_ = listener;
}

AdMobPlugin::Slot* AdMobPlugin::slotFor(const std::string& call, const std::string& placement) {
  if (!initialised_) {
    kit_.error(call + " " + placement + ": the AdMob plugin is not initialised; call init first");
    return nullptr;
  }
  auto it = slots_.find(placement);
  if (it == slots_.end()) {
    std::string known;
    for (const auto& [name, slot] : slots_) known += (known.empty() ? "" : ", ") + name;
    kit_.error(call + " '" + placement +
               "': no such placement (declared: " + (known.empty() ? "none" : known) + ")");
    return nullptr;
  }
  return &it->second;
}

void AdMobPlugin::cache(const std::string& placement) {
  kit_.record("admob.cache " + placement);
  Slot* slot = slotFor("admob.cache", placement);
  // A placement that is loading or loaded keeps its first due time and outcome; caching it again
  // does not restart the load.
  if (!slot || slot->load != Load::Idle) return;
  const AdKitConfig& config = kit_.config();
  const Fill& fill = slot->kind == AdKind::Banner         ? config.banner
                     : slot->kind == AdKind::Interstitial ? config.interstitial
                                                          : config.rewarded;
  // A fresh number for each load lets advance() tell this load from an earlier one of the same
  // placement.
  slot->sequence = ++sequence_;
  slot->dueAt = kit_.now();
  switch (fill.mode) {
    case Fill::Mode::Ready:
      slot->load = Load::Loaded;
      slot->announce = true;
      return;
    case Fill::Mode::NoFill:
      // dueAt stays at the current time, so the next advance() ends this load as failed, even with
      // a dt of 0.
      slot->load = Load::Loading;
      slot->willFill = false;
      return;
    case Fill::Mode::Late:
    case Fill::Mode::Fail:
      slot->load = Load::Loading;
      slot->willFill = fill.mode == Fill::Mode::Late;
      // Cached at 2 with late:3, the load ends at 5.
      slot->dueAt += fill.seconds;
      return;
  }
}

bool AdMobPlugin::isAvailable(const std::string& placement) {
  const bool initialised = initialised_;
  const auto it = slots_.find(placement);
  const bool available = it != slots_.end() && it->second.load == Load::Loaded;
  kit_.record("admob.isAvailable " + placement + (available ? " -> yes" : " -> no"));
  if (!initialised || it == slots_.end()) slotFor("admob.isAvailable", placement);  // reports why
  return available;
}

// Tests the load state and not the announcement, so an ad in Ready mode can be shown right after
// cache(), before onAdReceived. A banner stays loaded and can be shown again without another
// cache().
bool AdMobPlugin::show(const std::string& placement) {
  kit_.record("admob.show " + placement);
  Slot* slot = slotFor("admob.show", placement);
  if (!slot || slot->load != Load::Loaded) return false;
  if (slot->kind == AdKind::Banner) {
    slot->showing = true;
    return true;
  }
  if (kit_.fullScreenBusy()) {
    kit_.error("admob.show " + placement + ": another full-screen ad (" + kit_.fullScreen_.placement +
               ") is on screen");
    return false;
  }
  // A full-screen ad is used once; the next one needs another cache().
  slot->load = Load::Idle;
  // Drops a pending onAdReceived, which would otherwise belong to an ad already used up.
  slot->announce = false;
  const AdKind kind = slot->kind;
  // A copy on purpose: the caller's string may not outlive the callback.
  const std::string name = placement;  // NOLINT(performance-unnecessary-copy-initialization)
  kit_.beginFullScreen(AdKit::Owner::AdMob, kind, name);
  if (AdMobListener* listener = listener_) listener->onAdWillPresentScreen(name);
  return true;
}

void AdMobPlugin::hide(const std::string& placement) {
  kit_.record("admob.hide " + placement);
  Slot* slot = slotFor("admob.hide", placement);
  if (!slot) return;
  if (slot->kind != AdKind::Banner) {
    kit_.error("admob.hide " + placement + ": only a banner can be hidden; a full-screen ad closes itself");
    return;
  }
  slot->showing = false;
}

int AdMobPlugin::getBannerHeightInPixels(const std::string& placement) {
  const auto it = slots_.find(placement);
  const bool loadedBanner = initialised_ && it != slots_.end() && it->second.kind == AdKind::Banner &&
                            it->second.load == Load::Loaded;
  const int height = loadedBanner ? kit_.config().bannerHeightPixels : 0;
  kit_.record("admob.getBannerHeightInPixels " + placement + " -> " + std::to_string(height));
  if (!initialised_ || it == slots_.end()) slotFor("admob.getBannerHeightInPixels", placement);
  return height;
}

// Fires no callback. Sequence numbers start over, so a new load may carry the same number as an
// old one; advance() therefore checks the kit's generation as well.
void AdMobPlugin::reset() {
  initialised_ = false;
  listener_ = nullptr;
  slots_.clear();
  sequence_ = 0;
}

// Collects what is due into a list of names first, because callbacks may change the slots while it
// runs. Loads go out by due time, then by cache order: with A cached as late:3 and B as late:1 at
// time 0, one update of 5 seconds reports B before A. A load started by a callback is not in the
// list and waits for the next advance.
void AdMobPlugin::advance(double now) {
  struct Due {
    double at;
    unsigned long sequence;
    std::string name;
  };
  std::vector<Due> due;
  for (const auto& [name, slot] : slots_) {
    if ((slot.load == Load::Loaded && slot.announce) ||
        (slot.load == Load::Loading && now + kTimeEpsilon >= slot.dueAt)) {
      due.push_back({slot.dueAt, slot.sequence, name});
    }
  }
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return std::tie(a.at, a.sequence) < std::tie(b.at, b.sequence);
  });

  const unsigned generation = kit_.generation_;
  for (const Due& d : due) {
    // Each callback may cache, show, reset or drop the listener; look everything up afresh.
    if (kit_.generation_ != generation) return;
    auto it = slots_.find(d.name);
    // A different number means an earlier callback used up this ad and cached the placement again;
    // that new load has its own due time.
    if (it == slots_.end() || it->second.sequence != d.sequence) continue;
    Slot& slot = it->second;
    if (slot.load == Load::Loaded && slot.announce) {
      slot.announce = false;
      if (AdMobListener* listener = listener_) listener->onAdReceived(d.name);
    } else if (slot.load == Load::Loading) {
      const bool filled = slot.willFill;
      // Set before the callback, so a listener can show the ad from onAdReceived or retry with
      // cache() from onAdFailedToReceive. A failed load must be idle by then, or cache() would
      // ignore the retry.
      slot.load = filled ? Load::Loaded : Load::Idle;
      if (AdMobListener* listener = listener_) {
        if (filled) {
          listener->onAdReceived(d.name);
        } else {
          listener->onAdFailedToReceive(d.name, "no fill");
        }
      }
    }
  }
}

// The order is reward, will dismiss, did dismiss. A reset in one callback stops the rest, while
// merely swapping the listener sends the remaining ones to the new listener.
void AdMobPlugin::finishFullScreen(const std::string& placement, AdKind kind) {
  const unsigned generation = kit_.generation_;
  if (kind == AdKind::Rewarded && kit_.config().rewardGranted) {
    // Copied because a reset from inside onReward replaces the config these values come from.
    const std::string currency = kit_.config().rewardCurrency;
    const double amount = kit_.config().rewardAmount;
    if (AdMobListener* listener = listener_) listener->onReward(placement, currency, amount);
  }
  if (kit_.generation_ != generation) return;
  if (AdMobListener* listener = listener_) listener->onAdWillDismissScreen(placement);
  if (kit_.generation_ != generation) return;
  if (AdMobListener* listener = listener_) listener->onAdDidDismissScreen(placement);
}

void AdMobPlugin::leaveApplication(const std::string& placement) {
  if (AdMobListener* listener = listener_) listener->onAdWillLeaveApplication(placement);
}

// If several banners are showing, the first by name order is returned. The pointer is to a map key
// and holds until reset() clears the slots.
const std::string* AdMobPlugin::showingBanner() const {
  for (const auto& [name, slot] : slots_) {
    if (slot.kind == AdKind::Banner && slot.showing) return &name;
  }
  return nullptr;
}

}  // namespace adkit
