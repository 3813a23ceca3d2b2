/*
 * Wraps the caller's handlers in engine listeners tied to a layer. Each touch callback first
 * stores the converted point through the caller's pointer and then runs the handler, so handlers
 * can read the stored point instead of converting it again. The layer and the pointer are captured
 * raw, so both must stay valid as long as the listener does.
 */
#include "game/app/SceneInput.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

void ListenForTouches(eng::Node* layer, eng::Vec2* touchLocation, TouchDownHandler down, TouchHandler move,
                      TouchHandler up) {
  auto remember = [layer, touchLocation](eng::Touch* touch) {
    if (touchLocation != nullptr) *touchLocation = layer->convertToNodeSpace(touch->getLocation());
  };
  auto touches = eng::EventListenerTouchOneByOne::create();
  touches->onTouchBegan = [remember, down = std::move(down)](eng::Touch* touch, eng::Event*) {
    remember(touch);
    return down ? down(touch) : true;
  };
  touches->onTouchMoved = [remember, move = std::move(move)](eng::Touch* touch, eng::Event*) {
    remember(touch);
    if (move) move(touch);
  };
  // Copies `up` instead of moving it, because the cancel callback below needs the same handler.
  touches->onTouchEnded = [remember, up](eng::Touch* touch, eng::Event*) {
    remember(touch);
    if (up) up(touch);
  };
  // A cancelled touch (the host lost the finger) ends whatever it started as a lift far off the
  // screen would: a carried item goes back, a held knife is let go, a tap lands on nothing.
  touches->onTouchCancelled = [remember, up = std::move(up)](eng::Touch* touch, eng::Event*) {
    // Works on a copy, so the engine's own touch keeps its real position. The stored location
    // moves far away as well, which covers handlers that read it rather than the touch.
    eng::Touch away = *touch;
    const eng::Vec2 offScreen{-100000.0f, -100000.0f};
    away.moveTo(offScreen, eng::Director::getInstance().convertToGL(offScreen));
    remember(&away);
    if (up) up(&away);
  };
  eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();
  dispatcher.addEventListenerWithSceneGraphPriority(touches, layer);
  // This switch belongs to the whole dispatcher, not to this layer: it undoes the
  // setEnabled(false) with which the panel leaves a station.
  dispatcher.setEnabled(true);
}

void ListenForKeys(eng::Node* layer, std::function<void(eng::KeyCode)> keyReleased) {
  auto keys = eng::EventListenerKeyboard::create();
  keys->onKeyReleased = [handler = std::move(keyReleased)](eng::KeyCode key, eng::Event*) {
    if (handler) handler(key);
  };
  eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, layer);
}
