/*
 * Builds the title scene and runs its input: init adds the sprites, starts their entrance actions
 * and timers and registers the touch and key listeners. A touch goes to onTouchBegan, which tests
 * the point against the button boxes; play leaves for the next scene, while the other buttons go
 * through pressButton, which squeezes the button and then runs an optional callback. The
 * background sprite doubles as a lock, since touches do nothing while it runs an action. isMusicOn
 * and isFirstTime are globals, so the sound choice and the started music outlast the screen.
 */
#include "game/screens/MainScreen.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/RenderTexture.h"
#include "engine/texture/TextureCache.h"
#include "game/app/AddSprite.h"
#include "game/app/AssetName.h"
#include "game/app/DeploymentSettings.h"
#include "game/app/GameGlobals.h"
#include "game/app/NativeBridge.h"
#include "game/app/SceneInput.h"
#include "game/app/SceneRoute.h"
#include "game/app/SoundStatus.h"
#include "game/screens/ScenePictures.h"

namespace {

constexpr float kStartGate = 1.2f;
// Longer than the squeeze it covers: two steps of 0.2 s end at 0.4 s, so the button's callback
// runs while the gate is still shut.
constexpr float kButtonGate = 0.5f;
constexpr float kPressSeconds = 0.2f;
constexpr float kSlideInAfter = 1.0f;  // the side buttons, the character and the hand
constexpr float kSlideSeconds = 0.5f;
// For example, the character is made at x 855 + 1000 = 1855 and slides left to 855, while the
// privacy button is made at 98 - 1000 = -902 and slides right to 98.
constexpr float kOffStage = 1000.0f;  // design units beyond the edge things slide in from
constexpr float kShareDelay = 0.4f;
// The largest 32-bit count, for loops that have to stay finite actions. At the title's 3.2 s a
// pass it would take over 400 years to run out.
constexpr std::uint32_t kForEver = 4294967295u;

constexpr const char* kMusic = "Cooking_BG.mp3";
constexpr const char* kPlaySound = "particle 1.mp3";
constexpr const char* kButtonSound = "bubble pop.mp3";
constexpr const char* kSoundOnPicture = "SettingItem3.png";
constexpr const char* kSoundOffPicture = "SettingItem4.png";

// Where the dishes stand on the table, 1..10 (index 0 unused).
constexpr eng::Vec2 kDishPlaces[MainScreen::kDishCount + 1] = {
    {0, 0},     {640, 262}, {840, 233}, {442, 265}, {709, 162}, {496, 170},
    {280, 192}, {295, 278}, {887, 160}, {148, 200}, {966, 259},
};
constexpr int kSteamingDishes = 6;  // dishes 1..6 steam

// Where the play button's satellites settle, and how long each rests between its jumps.
struct Satellite {
  eng::Vec2 place;
  float restSeconds;
};
constexpr eng::Vec2 kButtonNest{602, 464};  // everything pops out of the play button
constexpr Satellite kShare{{531, 386}, 2.0f};
constexpr Satellite kRate{{675, 386}, 3.0f};
constexpr Satellite kSound{{600, 345}, 4.0f};

eng::Vec2 at(eng::Vec2 design) { return DesignPoint(design.x, design.y); }

void openAddress(const std::string& address) { eng::UrlOpener::openURL(address); }

}  // namespace

std::shared_ptr<eng::Scene> MainScreen::createScene() {
  auto scene = eng::Scene::create();
  scene->addChild(eng::makeNode<MainScreen>());
  return scene;
}

bool MainScreen::init() {
  if (!eng::Layer::init()) return false;
  const float fit = FitScale();
  const float dishScale = fit * 0.75f;

  WhichLevelTap = 1;

  background_ = AddSprite(this, "LastView_Bg.png", DesignPoint(568, 320), fit);
  // The delay changes nothing on screen; onTouchBegan only counts the background's running
  // actions. Giving this sprite an endless action would block touches for good.
  background_->runAction(eng::DelayTime::create(kStartGate));

  character_ = AddSprite(this, "Eat_Charcter_1.png", DesignPoint(855 + kOffStage, 295), fit);
  // Placed in the character's own coordinates, so the closed eyes follow its slide and take on its
  // scale without actions of their own.
  eyeBlink_ = AddSprite(character_, "Eat_Charcter_Eyeblink.png", {292, 716}, 1.0f);
  eyeBlink_->setVisible(false);

  table_ = AddSprite(this, "LastView_Bg_tabal.png", DesignPoint(568, 148), fit);
  hand_ = AddSprite(this, "Eat_Charcter_Hand.png", DesignPoint(845 + kOffStage, 295), fit);

  for (int i = 1; i <= kDishCount; ++i) {
    const std::string file = Numbered("MainScreenItem_%d.png", i);
    dishPlaces_[i] = at(kDishPlaces[i]);
    dishes_[i] = AddSprite(this, file, dishPlaces_[i], fit);
    // The steam is a child of its dish, so it travels along when RendamEffect makes the dish jump.
    if (i <= kSteamingDishes) {
      auto steam = eng::ParticleSystem::create("CloudPartical.plist");
      steam->setPosition(174, 132);
      steam->setScale(0.6f);
      dishes_[i]->addChild(steam, 10);
    }
  }

  titleBack_ = AddSprite(this, "Title_Back.png", DesignPoint(274, 455), 0.0f);
  titleUp_ = AddSprite(titleBack_, "Title_Up.png", {234, 249}, 0.0f);

  // Hidden under one another in the play button until they pop out.
  share_ = AddSprite(this, "ShareBtn.png", at(kButtonNest), 0.0f);
  rate_ = AddSprite(this, "RateUsBtn.png", at(kButtonNest), 0.0f);
  sound_ = AddSprite(this, isMusicOn ? kSoundOnPicture : kSoundOffPicture, at(kButtonNest), 0.0f);
  play_ = AddSprite(this, "MainScreenPlayBtn.png", at(kButtonNest), 0.0f);

  auto stars = eng::ParticleSystem::create("stars_click.plist");
  stars->setPosition(play_->getPosition());
  stars->setScale(ParticleScale());
  stars->stop();
  // Only a plain pointer is kept; the layer holds the particle system once it is added as a child.
  // It stays stopped until play is pressed.
  starBurst_ = stars.get();
  addChild(stars, 20);

  privacy_ = AddSprite(this, "PrivacyPolicyBtn.png", DesignPoint(98 - kOffStage, 610), fit);
  privacy_->runAction(eng::Sequence::create(
      {eng::DelayTime::create(kSlideInAfter), eng::MoveTo::create(kSlideSeconds, DesignPoint(98, 610))}));
  moreApps_ = AddSprite(this, "MoreAppBtn.png", DesignPoint(1090 + kOffStage, 597), fit);
  moreApps_->runAction(eng::Sequence::create(
      {eng::DelayTime::create(kSlideInAfter), eng::MoveTo::create(kSlideSeconds, DesignPoint(1090, 597))}));

  // Replaces the scale given at creation. pressButton ends at the same 0.75 of fit, so a button
  // has its old size again after a press.
  privacy_->setScale(dishScale);
  for (int i = 1; i <= kDishCount; ++i) dishes_[i]->setScale(dishScale);
  moreApps_->setScale(dishScale);

  // The title spins in, back and forth, and settles.
  titleBack_->runAction(eng::Sequence::create({
      eng::DelayTime::create(1.0f),
      eng::Spawn::create({eng::ScaleTo::create(0.5f, fit * 0.65f), eng::RotateTo::create(0.5f, 720.0f)}),
      eng::Spawn::create({eng::ScaleTo::create(0.5f, fit * 0.35f), eng::RotateTo::create(0.5f, -720.0f)}),
      eng::Spawn::create({eng::ScaleTo::create(0.5f, fit * 0.75f), eng::RotateTo::create(0.5f, 0.0f)}),
  }));
  // The scale is relative to the title back. The delay ends at 2.0 s, when the back starts its
  // last turn; then come three pulses of 0.4 s, making 3.2 s a pass.
  titleUp_->runAction(eng::Repeat::create(
      eng::Sequence::create({eng::DelayTime::create(2.0f),
                             eng::Repeat::create(eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.9f),
                                                                        eng::ScaleTo::create(0.2f, 1.0f)}),
                                                 3)}),
      kForEver));

  // After its first pass only the rest shows: the button is already at its scale and angle.
  play_->runAction(eng::Repeat::create(
      eng::Sequence::create({eng::DelayTime::create(2.0f), eng::ScaleTo::create(0.5f, fit * 0.75f),
                             eng::RotateTo::create(5.0f, 720.0f)}),
      kForEver));

  for (auto [button, satellite] :
       {std::pair{share_, kShare}, std::pair{rate_, kRate}, std::pair{sound_, kSound}}) {
    const eng::Vec2 place = at(satellite.place);
    // Each satellite settles at 1.5 + 0.5 = 2.0 s. Jumping to the place where it already stands
    // makes it hop on the spot; with their rests the first hops start at 4 s for share, 5 s for
    // rate and 6 s for sound, so they do not begin together.
    button->runAction(eng::Sequence::create({
        eng::DelayTime::create(1.5f),
        eng::Spawn::create({eng::ScaleTo::create(0.5f, fit * 0.75f), eng::MoveTo::create(0.5f, place)}),
        eng::Repeat::create(eng::Sequence::create({eng::DelayTime::create(satellite.restSeconds),
                                                   eng::JumpTo::create(0.5f, place, 5.0f, 3)}),
                            kForEver),
    }));
  }

  // Has to come after the sprites are made, because these calls overwrite their scales. The table
  // and the background change in height only.
  if (isiPhoneX) {
    table_->setScaleY(FitScaleTimes(0.74));
    character_->setScale(FitScaleTimes(0.75));
    hand_->setScale(FitScaleTimes(0.75));
    background_->setScaleY(static_cast<float>(0.7 * FitScaleY()));
  }

  // Character and hand start equally far out and share delay and duration, so they arrive
  // together; change both or they come apart.
  character_->runAction(eng::Sequence::create(
      {eng::DelayTime::create(kSlideInAfter), eng::MoveTo::create(kSlideSeconds, DesignPoint(855, 295))}));
  hand_->runAction(eng::Sequence::create(
      {eng::DelayTime::create(kSlideInAfter), eng::MoveTo::create(kSlideSeconds, DesignPoint(845, 295))}));

  // 1.5 s is when the slide ends (1.0 + 0.5), so the blinking starts on a standing character.
  scheduleOnce([this](float) { EyeBlink(); }, 1.5f, "EyeBlink");
  schedule([this](float) { RendamEffect(); }, 1.0f, "RendamEffect");
  scheduleOnce([this](float) { LoadBgMusic(); }, 0.5f, "LoadBgMusic");

  ListenForTouches(this, &touchLocation_, [this](eng::Touch*) { return onTouchBegan(); });
  ListenForKeys(this, [](eng::KeyCode key) {
    if (key == eng::KeyCode::Back) NativeBridge::ExitGame();
  });
  return true;
}

// The two random numbers are drawn once and then kept for as long as the loop runs: 1 blink and a
// rest of 2 give 0.3 + 2 = 2.3 s a round. A second call would add another loop on the same sprite.
void MainScreen::EyeBlink() {
  eng::Random& random = eng::Random::shared();
  const int blinks = random.randomInt(1, 2);
  const int restSeconds = random.randomInt(2, 3);
  auto blink =
      eng::Sequence::create({eng::Show::create(), eng::DelayTime::create(0.3f), eng::Hide::create()});
  eyeBlink_->runAction(eng::RepeatForever::create(
      eng::Sequence::create({eng::Repeat::create(blink, static_cast<std::uint32_t>(blinks)),
                             eng::DelayTime::create(static_cast<float>(restSeconds))})));
}

void MainScreen::RendamEffect() {
  const int dish = eng::Random::shared().randomInt(1, kDishCount);
  // Jumps to the stored place rather than the current one, so a dish cannot drift. At 0.2 s the
  // jump is over before the next 1 s tick can pick the same dish again.
  dishes_[dish]->runAction(eng::JumpTo::create(0.2f, dishPlaces_[dish], 5.0f, 2));
}

void MainScreen::LoadBgMusic() {
  // The flag reads the other way round from its name: it is false until the music has been started
  // and true from then on.
  if (isFirstTime) return;
  isFirstTime = true;
  eng::AudioEngine::getInstance().playBackgroundMusic(kMusic, true);
}

// Reads touchLocation_, so the field must hold the new touch before this runs. The boxes are
// tested in order and the first hit wins. The result is true even for a miss or a shut gate.
bool MainScreen::onTouchBegan() {
  if (background_->getNumberOfRunningActions() > 0) return true;
  const eng::Vec2 point = touchLocation_;
  const float fit = FitScale();
  eng::AudioEngine& audio = eng::AudioEngine::getInstance();

  if (play_->getBoundingBox().containsPoint(point)) {
    audio.playEffect(kPlaySound);
    // Must name the same scene and way out as the TakeWayOut call below, or the wrong pictures get
    // decoded. The press and pause give it 0.2 + 0.2 + 0.5 = 0.9 s.
    DecodeAheadAlong("MainScreen", WayOut::Next);  // while the button's press plays
    // The dispatcher is the director's, so this stops more than this layer's touches: a second
    // press cannot queue another way out.
    eng::Director::getInstance().getEventDispatcher().setEnabled(false);
    unscheduleAllCallbacks();
    starBurst_->resetSystem();
    play_->runAction(
        eng::Sequence::create({eng::ScaleTo::create(kPressSeconds, fit * 0.65f),
                               eng::ScaleTo::create(kPressSeconds, fit * 0.75f), eng::DelayTime::create(0.5f),
                               eng::CallFunc::create([] { TakeWayOut("MainScreen", WayOut::Next); })}));
  } else if (sound_->getBoundingBox().containsPoint(point)) {
    audio.playEffect(kButtonSound);
    // No callback here: the sound switches at once, not after the squeeze as with the other
    // satellites.
    pressButton(sound_, nullptr);
    toggleSound();
  } else if (rate_->getBoundingBox().containsPoint(point)) {
    audio.playEffect(kButtonSound);
    pressButton(rate_, [] { openAddress(Deployment().storePageUrl); });
  } else if (moreApps_->getBoundingBox().containsPoint(point)) {
    audio.playEffect(kButtonSound);
    pressButton(moreApps_, [] { openAddress(Deployment().developerPageUrl); });
  } else if (privacy_->getBoundingBox().containsPoint(point)) {
    audio.playEffect(kButtonSound);
    pressButton(privacy_, [] { openAddress(Deployment().privacyPolicyUrl); });
  } else if (share_->getBoundingBox().containsPoint(point)) {
    audio.playEffect(kButtonSound);
    pressButton(share_, [this] { PhotoShoot(); });
  }
  return true;
}

void MainScreen::pressButton(eng::Sprite* button, std::function<void()> then) {
  const float fit = FitScale();
  background_->runAction(eng::DelayTime::create(kButtonGate));
  std::vector<eng::FiniteActionPtr> steps{eng::ScaleTo::create(kPressSeconds, fit * 0.65f),
                                          eng::ScaleTo::create(kPressSeconds, fit * 0.75f)};
  // An empty function gets no step, since calling an empty std::function throws.
  if (then) steps.push_back(eng::CallFunc::create(std::move(then)));
  button->runAction(eng::Sequence::create(std::move(steps)));
}

// The flag, both stored statuses and the picture change together. init picks the button's picture
// from the flag, so a new screen shows the last choice.
void MainScreen::toggleSound() {
  if (isMusicOn) {
    isMusicOn = false;
    setMusicStatus(0);
    setSoundStatus(0);
    sound_->setTexture(kSoundOffPicture);
  } else {
    isMusicOn = true;
    setMusicStatus(1);
    setSoundStatus(1);
    sound_->setTexture(kSoundOnPicture);
  }
}

void MainScreen::PhotoShoot() {
  eng::Director& director = eng::Director::getInstance();
  eng::Scene* scene = director.getRunningScene();
  // The banner squeeze would show in the picture; the capture is taken at full height.
  if (scene != nullptr) scene->setScaleY(1.0f);
  eng::TextureCache::getInstance().removeAllTextures();

  // Scales the 1136 by 640 design by how far the view exceeds screenSize: a ratio of 1.25 in width
  // gives 1420 pixels, a ratio of 1 gives 1136. The cast drops any fraction.
  const int width = static_cast<int>((ViewResolutionSize.width / screenSize.width) * 1136.0f);
  const int height = static_cast<int>((ViewResolutionSize.height / screenSize.height) * 640.0f);
  auto capture = eng::RenderTexture::create(width, height);
  capture->beginWithClear(eng::Color4F{0, 0, 0, 0});
  // Draws this layer and its children, not the whole scene.
  capture->draw(*this);
  capture->end();

  // Read after the drawing is done, so the squeeze can return without touching the picture. A
  // stored 0.9 puts the scene back to 0.9 of its height; 1 or more leaves it at full height.
  const float adScale = NativeBridge::GetUserDefaultFloat("AdScale");
  // An absent key reads 0: that is no banner, not a scene squeezed flat.
  if (adScale > 0.0f && adScale < 1.0f && scene != nullptr)
    scene->runAction(eng::ScaleTo::create(0.0f, 1.0f, adScale));

  capture->saveToFile(kScreenshotFile);
  screenshotPath_ = eng::FileUtils::getInstance().getWritablePath() + "/" + kScreenshotFile;
  // The callback holds its own copy of the path, so it does not depend on the member 0.4 s later.
  const std::string path = screenshotPath_;
  runAction(eng::Sequence::create({eng::DelayTime::create(kShareDelay), eng::CallFunc::create([path] {
                                     NativeBridge::ShareMenuOpen(path.c_str());
                                   })}));
}
