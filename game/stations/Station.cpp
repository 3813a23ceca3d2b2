/*
 * Carries a cooking station through its steps: the open step's item wobbles, a finger drags it to
 * the drop marker, it does its work there, and the next step opens. The touch handlers find a row
 * of steps_ and pass it to PickUp(), DragWithShadow() and Drop(); action sequences play the result
 * and end in StepAdvance() or a callback. Between touches, step_ picks the rows in play, dragMode_
 * and dragged_ tell whether a drag runs, and busy_ refuses new picks until a sequence clears it.
 * The guide nodes must be built before touches arrive, since the handlers use them unchecked.
 */
#include "game/stations/Station.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameGlobals.h"
#include "game/app/SceneInput.h"
#include "game/panel/SettingPanel.h"

// --- Building -------------------------------------------------------------------------------------

bool Station::initStation(int whichLevel, Backdrop backdrop) {
  if (!eng::Layer::init()) return false;
  WhichLevel = whichLevel;

  auto panel = SettingPanel::create();
  if (!panel) return false;
  panel_ = panel.get();
  addChild(panel, 20);
  // With Backdrop::Own both background_ and table_ are still null here, and no entry guard runs
  // until the station calls GuardTouchesWith().
  if (backdrop == Backdrop::Own) return true;

  GuardTouchesWith(AddSprite(this, "PlayBg.png", Plain(568, 320), FitScale()));
  table_ = AddSprite(this, "PlayBgTable.png", Plain(568, 160), FitScale());
  if (isiPhoneX) {
    background_->setScaleY(FitScaleTimes(0.71));
    table_->setScaleY(FitScaleTimes(0.71));
  }
  return true;
}

void Station::GuardTouchesWith(eng::Sprite* background) {
  background_ = background;
  // The guard is no flag but the count of actions running on this sprite, so another action run on
  // the background would keep touches away for as long as it lasts.
  background_->runAction(eng::DelayTime::create(1.2f));
}

eng::ParticleSystem* Station::AddParticles(eng::Node* parent, const std::string& file, eng::Vec2 at,
                                           float scale, int z, float rotation) {
  auto particles = eng::ParticleSystem::create(file);
  particles->setPosition(at);
  particles->setScale(scale);
  particles->setRotation(rotation);
  particles->stop();
  parent->addChild(particles, z);
  return particles.get();
}

void Station::AddDragHintHand(eng::Vec2 at, int z) {
  dragHint_ = AddSprite(this, "head_move.png", at, FitScale(), z, kHidden);
}

void Station::AddTapHintHand(eng::Vec2 at) {
  tapHint_ = AddSprite(this, "head_click1.png", at, FitScale(), 20, kHidden);
}

void Station::AddDropMarker(eng::Vec2 at, float scale) {
  // Only its bounding box matters, in ProbeMeetsDropMarker(), so `scale` sets how large the drop
  // area is.
  dropMarker_ = AddSprite(this, "head_move.png", at, scale, 2, kHidden);  // never shown
}

void Station::AddToolDoneSparkle(eng::Vec2 at) {
  toolDone_ = AddParticles(this, "ToolComplate.plist", at, ParticleScale(), 15);
}

void Station::AddConfetti() {
  confetti_ = AddParticles(this, "fullscreenconfeti.plist", Plain(568, 320), ParticleScale(), 20);
}

void Station::SetSteps(std::vector<StationStep> steps, Spot dragHintTarget) {
  steps_ = std::move(steps);
  dragged_ = nullptr;  // it pointed into the table before
  dragHintTarget_ = dragHintTarget;
}

void Station::StartFirstCue(float seconds) {
  runAction(eng::Sequence::create({eng::DelayTime::create(seconds), eng::CallFunc::create([this] {
                                     ItemAtion();
                                     RestartDragHint();
                                   })}));
}

void Station::ListenForTouches(Keys keys) {
  // The touch point is stored only once the entry guard is over (ReadTouch).
  ::ListenForTouches(
      this, nullptr, [this](eng::Touch* touch) { return TouchDown(touch); },
      [this](eng::Touch* touch) { TouchMove(touch); }, [this](eng::Touch* touch) { TouchUp(touch); });
  if (keys == Keys::IgnoreBack) ::ListenForKeys(this);
}

// --- Touches --------------------------------------------------------------------------------------

bool Station::isEntryGuardRunning() const {
  return background_ != nullptr && background_->getNumberOfRunningActions() > 0;
}

bool Station::ReadTouch(eng::Touch* touch) {
  if (isEntryGuardRunning()) return false;
  touchPoint_ = convertToNodeSpace(touch->getLocation());
  return true;
}

bool Station::TouchDown(eng::Touch* touch) {
  if (!ReadTouch(touch)) return true;
  if (StationStep* row = StepItemUnderTouch()) TouchStepItem(*row);
  return true;
}

void Station::TouchMove(eng::Touch* touch) {
  if (!ReadTouch(touch)) return;
  DragWithShadow();
}

void Station::TouchUp(eng::Touch* touch) {
  // Every touch up ends the drag, also one that comes during the entry guard.
  if (ReadTouch(touch)) {
    // After a drop dragMode_ is already 0 and no row is found, so a dropped item stays where it
    // is. For an item still in hand this must run before dragMode_ is cleared below, since
    // DraggedStep() depends on it.
    if (StationStep* row = DraggedStep()) ReturnToStart(*row);
  }
  dragMode_ = 0;
}

StationStep* Station::StepItemUnderTouch() {
  if (busy_) return nullptr;
  for (StationStep& row : steps_) {
    // A hidden item (a tool parked behind the one the finger carries) cannot be picked.
    if (row.item == nullptr || row.step != step_ || !row.item->isVisible()) continue;
    // An item inside another node (a packet in its box) is tested in that node's space.
    eng::Node* parent = row.item->getParent();
    const eng::Vec2 at = parent == nullptr || parent == this
                             ? touchPoint_
                             : parent->convertToNodeSpace(convertToWorldSpace(touchPoint_));
    if (row.item->getBoundingBox().containsPoint(at)) return &row;
  }
  return nullptr;
}

void Station::TouchStepItem(StationStep& row) {
  if (row.pickUpSound != nullptr) PlaySound(row.pickUpSound);
  busy_ = true;
  // Drop() sets this tag, so the first touch on an item drags it and a touch after the drop pours
  // it.
  if (row.item->getTag() == kPlacedTag) {
    RunTapPour(row);
  } else {
    PickUp(row);
  }
}

void Station::PickUp(StationStep& row) {
  busy_ = true;
  // Read before the drag moves anything; ReturnToStart() sends the carried node back to this
  // point.
  startPosition_ = row.item->getPosition();
  dragHint_->stopAllActions();
  dragHint_->setVisible(false);
  // Ends the wobble, which would otherwise go on for ever, and the rotation is then reset because
  // the wobble may have stopped at a slant.
  row.item->stopAllActions();
  row.item->setRotation(0.0f);
  dragMode_ = row.mode();
  dragged_ = &row;
  // Called last, so the callback finds the drag already set up and can still change it.
  if (row.onPickUp) row.onPickUp();
}

eng::Node* Station::CarriedNode(const StationStep& row) const {
  return row.carried != nullptr ? row.carried : row.item;
}

bool Station::DragWithShadow() {
  StationStep* row = DraggedStep();
  if (row == nullptr) return false;
  // The clamp changes the stored touch point, so the drop test uses it too, but without the lift.
  // With floorY 100 and lift 50, a finger at y 60 puts the node at 150 and the probe at 100.
  if (touchPoint_.y < row->floorY) touchPoint_.y = row->floorY;
  eng::Node* carried = CarriedNode(*row);
  carried->setLocalZOrder(row->dragZ >= 0 ? row->dragZ : dragZ_);
  carried->setPosition(touchPoint_.x, touchPoint_.y + row->lift);
  if (row->shadow != nullptr) row->shadow->setVisible(false);
  if (carried != row->item) row->item->setVisible(false);
  // The test runs on each move, so an item drops as soon as the probe meets the marker, without
  // waiting for the finger to lift.
  if (!ProbeMeetsDropMarker()) return false;
  Drop(*row);
  return true;
}

bool Station::ProbeMeetsDropMarker() const {
  return TouchProbeFit(touchPoint_).intersectsRect(dropMarker_->getBoundingBox());
}

void Station::Drop(StationStep& row) {
  // Ends the drag at once, so further moves of the same finger no longer pull the item. busy_
  // stays true from the pick-up until the work or the tap hint clears it.
  dragMode_ = 0;
  eng::Node* carried = CarriedNode(row);
  // Taken before the move to the pour position starts, so `work` gets the spot where the node was
  // dropped, not where it ends up.
  const eng::Vec2 dropAt = carried->getPosition();
  carried->setTag(kPlacedTag);
  carried->runAction(eng::MoveTo::create(0.3f, row.pourAt.point()));
  if (row.work) {
    row.work(dropAt);
  } else {
    HandHintTap();
  }
}

// Gives the first row of a step; where rows share one, the cue and the hints follow that first row
// alone.
StationStep* Station::Step(int step) {
  for (StationStep& row : steps_) {
    if (row.step == step) return &row;
  }
  return nullptr;
}

StationStep* Station::DraggedStep() {
  // A station's own drags (a knife) set a drag mode no row has; then no row is dragged.
  if (dragMode_ == 0 || dragged_ == nullptr || dragged_->mode() != dragMode_) return nullptr;
  return dragged_;
}

// --- Cues and hints -------------------------------------------------------------------------------

void Station::ItemAtion() {
  if (steps_.empty()) return;  // stations without a step table complete on their own
  int lastStep = 0;
  // Takes the highest step number, not the number of rows, since rows may share a step: steps 1,
  // 2, 2, 3 give 3, and the station completes when step_ reaches 4.
  for (const StationStep& row : steps_) lastStep = row.step > lastStep ? row.step : lastStep;
  if (step_ > lastStep) {
    Complete();
    return;
  }
  if (StationStep* row = Step(step_); row != nullptr && row->item != nullptr) {
    Wobble(row->item, row->wobbleDegrees, row->wobbleSeconds);
  }
}

void Station::Wobble(eng::Node* item, float degrees, float seconds) {
  // The angles are absolute: from upright the first leg turns 10 degrees by default, and each
  // later one swings 20, from side to side.
  item->runAction(eng::Repeat::create(eng::Sequence::create({eng::RotateTo::create(seconds, degrees),
                                                             eng::RotateTo::create(seconds, -degrees)}),
                                      kForEver));
}

void Station::HintMoveIndigation(eng::Vec2 from, eng::Vec2 to) {
  // The loop below never ends by itself, so the earlier one is stopped before a new one starts.
  dragHint_->stopAllActions();
  dragHint_->setPosition(from);
  dragHint_->runAction(
      eng::Repeat::create(eng::Sequence::create({eng::Show::create(), eng::MoveTo::create(2.0f, to),
                                                 eng::MoveTo::create(0.0f, from)}),
                          kForEver));
}

void Station::RestartDragHint() {
  const StationStep* row = Step(step_);
  if (row == nullptr || row->dragHintStart.isOffStage()) return;
  HintMoveIndigation(row->dragHintStart.point(), dragHintTarget_.point());
}

void Station::HandHintTap() {
  const StationStep* row = Step(step_);
  HandHintTapAt(row != nullptr ? row->tapHint.point() : kOffStagePoint);
}

void Station::HandHintTapAt(eng::Vec2 at) {
  tapHint_->setPosition(at);
  TapHandTaps();
  // Runs on the layer rather than on the hand, so stopping the hand's actions does not cancel the
  // clearing of busy_. The 0.7 s also outlast the 0.3 s move in Drop(), so a tap pour starts from
  // an item at rest.
  runAction(eng::Sequence::create(
      {eng::DelayTime::create(0.7f), eng::CallFunc::create([this] { busy_ = false; })}));
}

void Station::TapHandTaps() {
  auto tapping = eng::Animation::create({"head_click1.png", "head_click2.png"}, 1.0f);
  tapHint_->runAction(eng::Sequence::create({
      eng::DelayTime::create(0.5f),
      eng::Show::create(),
      eng::Repeat::create(eng::Animate::create(tapping), kForEver),
  }));
}

// --- Pours and steps ------------------------------------------------------------------------------

void Station::RunTapPour(StationStep& row) {
  busy_ = true;
  tapHint_->stopAllActions();
  tapHint_->setVisible(false);
  eng::Sprite* item = row.item;
  const eng::Vec2 at = item->getPosition();
  const TapPour pour = row.pour;
  // The timing fits together: the tilt ends at 0.3 s and the stream starts; the content waits 0.3
  // s and fades for 1.7 s, so it is full at 2.3 s, just when the 2 s rise ends and the stream
  // stops. The tool is done at 3.0 s.
  ToolSequence tool{.angle = pour.angle,
                    .tiltSeconds = 0.3f,
                    .stream = pour.stream,
                    .sound = pour.sound,
                    .onStart = [content = pour.content] { FillIn(content); },
                    .work = {eng::MoveTo::create(2.0f, {at.x, at.y + 30.0f})},
                    .straightenSeconds = 0.2f,
                    .exitY = at.y};
  // With `then` set, ToolAction() adds no StepAdvance(), so busy_ stays true and the step stays
  // open until that callback changes them.
  if (pour.then) tool.then = {eng::CallFunc::create(pour.then)};
  item->runAction(ToolAction(std::move(tool)));
}

void Station::PressOnce(eng::Sprite* button, int usedTag) {
  busy_ = true;
  PlaySound("Btnon.mp3");
  // Ends at FitScale() whatever the scale was before, so it suits buttons built at that scale.
  button->runAction(eng::Sequence::create(
      {eng::ScaleTo::create(0.2f, FitScaleTimes(0.9)), eng::ScaleTo::create(0.2f, FitScale())}));
  tapHint_->stopAllActions();
  tapHint_->setVisible(false);
  button->setTag(usedTag);
}

eng::FiniteActionPtr Station::ToolAction(ToolSequence tool) {
  std::vector<eng::FiniteActionPtr> steps;
  if (tool.wait > 0.0f) steps.push_back(eng::DelayTime::create(tool.wait));
  steps.push_back(eng::RotateTo::create(tool.tiltSeconds, tool.angle));
  // The callbacks run long after this function has returned, so they hold their own copies of what
  // they need from `tool`.
  steps.push_back(eng::CallFunc::create([this, stream = tool.stream, sound = tool.sound,
                                         loop = tool.loopSound, onStart = std::move(tool.onStart)] {
    if (stream != nullptr) stream->restart();
    if (sound != nullptr) loop ? PlayLoop(sound) : PlaySound(sound);
    if (onStart) onStart();
  }));
  for (auto& action : tool.work) steps.push_back(std::move(action));
  steps.push_back(eng::CallFunc::create([stream = tool.stream] {
    if (stream != nullptr) stream->stop();
    StopAllSounds();
  }));
  steps.push_back(eng::DelayTime::create(0.5f));
  steps.push_back(eng::RotateTo::create(tool.straightenSeconds, 0.0f));
  steps.push_back(eng::CallFunc::create([this] { ToolDone(); }));
  steps.push_back(ExitLeft(0.5f, tool.exitY));
  if (tool.then.empty()) {
    steps.push_back(eng::CallFunc::create([this] { StepAdvance(); }));
  } else {
    for (auto& action : tool.then) steps.push_back(std::move(action));
  }
  return eng::Sequence::create(std::move(steps));
}

void Station::SaltShake(eng::Sprite* bottle, eng::ParticleSystem* stream, Spot down, Spot up, float exitY,
                        std::function<void()> onStart, std::vector<eng::FiniteActionPtr> then) {
  // The 0.3 s wait lets the move in Drop() finish before the bottle tips. The stream then runs
  // from 0.5 s to 2.3 s, three shakes of 0.6 s, and the tool is done at 2.8 s.
  bottle->runAction(ToolAction({
      .wait = 0.3f,
      .angle = -150,
      .stream = stream,
      .sound = "SaltSound 2.mp3",
      .onStart = std::move(onStart),
      .work = {eng::Repeat::create(eng::Sequence::create({eng::MoveTo::create(0.3f, down.point()),
                                                          eng::MoveTo::create(0.3f, up.point())}),
                                   3)},
      .exitY = exitY,
      .then = std::move(then),
  }));
}

void Station::Stir(eng::Node* spoon, eng::Node* thickens, eng::Vec2 dropAt, std::function<void()> stopped,
                   std::function<void()> then) {
  // Five legs of 0.3 s make a round of 1.5 s, so three rounds take 4.5 s; the filling, 0.3 + 4.1 =
  // 4.4 s, is over just before the spoon stops.
  static constexpr eng::Vec2 kRound[] = {{520, 473}, {558, 448}, {650, 464}, {578, 470}, {524, 458}};
  std::vector<eng::FiniteActionPtr> round;
  for (eng::Vec2 p : kRound) round.push_back(eng::MoveTo::create(0.3f, Lowered(p.x, p.y)));
  spoon->runAction(eng::Sequence::create({
      eng::DelayTime::create(0.5f),
      eng::CallFunc::create([this, thickens] {
        PlayLoop("SliceGlanderSound.mp3");
        FillIn(thickens, 4.1f);
      }),
      eng::Repeat::create(eng::Sequence::create(std::move(round)), 3),
      eng::CallFunc::create([stopped = std::move(stopped)] {
        if (stopped) stopped();
        StopAllSounds();  // ends the looping stir
      }),
      eng::Place::create({dropAt.x, dropAt.y + 150}),
      eng::DelayTime::create(0.5f),
      eng::CallFunc::create([this] { ToolDone(); }),
      eng::MoveTo::create(0.5f, {DesignPoint(-500, 0).x, dropAt.y}),
      eng::CallFunc::create(std::move(then)),
  }));
}

void Station::FillIn(eng::Node* content, float seconds) {
  // A pour may have no content to fill. Otherwise the fade goes from the node's present opacity to
  // 255, so it shows only on a node that starts out fainter.
  if (content == nullptr) return;
  content->runAction(
      eng::Sequence::create({eng::DelayTime::create(0.3f), eng::FadeTo::create(seconds, 255)}));
}

void Station::ToolDone() {
  toolDone_->restart();
  PlaySound("PARTICLE2.mp3");
  panel_->play_vocal();
}

void Station::StepAdvance() {
  busy_ = false;
  // Must come before the two calls below, which look up the row by step_. Past the last step,
  // ItemAtion() completes the station and RestartDragHint() finds no row.
  ++step_;
  ItemAtion();
  RestartDragHint();
}

void Station::ReturnToStart(StationStep& row) {
  eng::Node* carried = CarriedNode(row);
  // The callbacks keep this pointer into steps_, so the table must not be replaced while the
  // return runs.
  StationStep* r = &row;
  carried->runAction(eng::Sequence::create({
      eng::MoveTo::create(0.5f, startPosition_),
      eng::CallFunc::create([r, carried] {
        if (r->shadow != nullptr) r->shadow->setVisible(true);
        // An item dragged by itself only needs its resting z back; a separate carried node is put
        // off stage and the item it hid is shown again.
        if (carried == r->item) {
          carried->setLocalZOrder(r->restZ);
        } else {
          r->item->setVisible(true);
          carried->setPosition(kOffStagePoint);
        }
        if (r->onRestore) r->onRestore();
      }),
      eng::DelayTime::create(0.3f),
      eng::CallFunc::create([this, r] {
        if (r->afterReturn) {
          r->afterReturn();
        } else {
          ItemAtion();
          RestartDragHint();
        }
        // Cleared 0.8 s after the release and after the cue, so nothing can be picked up while the
        // item is on its way back.
        busy_ = false;
      }),
  }));
}

void Station::Complete() {
  PlaySound("ViewComplateSound.mp3");
  confetti_->restart();
  panel_->EnableNextButton();
}

unsigned Station::PlaySound(const char* file) {
  return eng::AudioEngine::getInstance().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

unsigned Station::PlayLoop(const char* file) {
  const unsigned id = eng::AudioEngine::getInstance().playEffect(file, true, 1.0f, 0.0f, 1.0f);
  // The id stays in the list even when StopAllSounds() has ended the loop; the list is emptied
  // only in onExit().
  loopingEffects_.push_back(id);
  return id;
}

void Station::onExit() {
  eng::AudioEngine& audio = eng::AudioEngine::getInstance();
  // The exchange leaves the list empty, so a second exit does not stop the same ids again.
  for (const unsigned id : std::exchange(loopingEffects_, {})) audio.stopEffect(id);
  eng::Layer::onExit();
}

// Stops all effects of the audio engine, not just this station's loops, so ToolAction() and Stir()
// call it before ToolDone() plays its sound.
void Station::StopAllSounds() { eng::AudioEngine::getInstance().stopAllEffects(); }
