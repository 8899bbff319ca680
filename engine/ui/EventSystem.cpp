/*
 * Turns pointer positions into enter, exit, press and click events on the widget tree, and offers
 * clicks and hover events by object name. A pointer call raycasts for the topmost graphic, and
 * setHovered then sends events along the parent chains that changed. pointerDown remembers the
 * nearest object that takes presses; pointerUp sends it the release and clicks it if the pointer
 * is still over it. Handlers may destroy objects along the way, so a pointer's objects are read
 * through liveHovered and livePressed. The calls by name bypass the pointer list.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/EventTrigger.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// A pointer's state. Objects are kept with the life token of a component on them: the hit
// graphic for the hovered object (its ancestors live as long as it does), the press handler
// for the pressed object. An expired token means the object may be gone: it is then forgotten
// without events.
struct EventSystem::Pointer {
    // Zero and above are touches, which leave the list when they come up; a negative id stays
    // listed until pointerGone.
    int id = 0;
    glm::vec2 position{0.0f};
    GameObject* hovered = nullptr;
    std::weak_ptr<void> hoveredToken;
    GameObject* pressed = nullptr;
    std::weak_ptr<void> pressedToken;

    // Use this and livePressed instead of the raw fields, which may point to an object that no
    // longer exists.
    GameObject* liveHovered() const { return hovered && !hoveredToken.expired() ? hovered : nullptr; }
    GameObject* livePressed() const { return pressed && !pressedToken.expired() ? pressed : nullptr; }
    PointerEventData data() const { return PointerEventData{id, position, liveHovered(), livePressed()}; }
};

namespace {

bool isTouch(int pointerId) { return pointerId >= 0; }

template <class T>
std::vector<T*> handlersOn(GameObject& obj) {
    // Collected before any handler runs, so a handler that adds components does not disturb the
    // loop over the object's list.
    std::vector<T*> out;
    for (const auto& c : obj.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroyed() && t->isActiveAndEnabled()) out.push_back(t);
    return out;
}

// The component that makes an object a press and click target, if any.
Component* pressHandlerOf(GameObject& obj) {
    if (!obj.activeInHierarchy()) return nullptr;
    for (const auto& c : obj.components()) {
        if (c->destroyed() || !c->isActiveAndEnabled()) continue;
        // A Button counts even when it is not interactable, so it swallows the press instead of
        // letting it through to a parent.
        if (auto* b = dynamic_cast<Button*>(c.get())) return b;
        // A trigger that has only enter or exit entries is no press target; the search then goes
        // on to the parent.
        if (auto* t = dynamic_cast<EventTrigger*>(c.get());
            t && (t->has(EventTriggerType::PointerDown) || t->has(EventTriggerType::PointerUp) ||
                  t->has(EventTriggerType::PointerClick)))
            return t;
    }
    return nullptr;
}

// The first object from obj upwards that takes presses.
GameObject* pressTargetFrom(GameObject* obj, Component** handler) {
    // Lets a press on a label inside a button reach the button: the label has no handler, so its
    // parent is tried next.
    for (GameObject* o = obj; o; o = o->parent())
        if (Component* h = pressHandlerOf(*o)) {
            *handler = h;
            return o;
        }
    *handler = nullptr;
    return nullptr;
}

// Only triggers hear of down and up; a Button acts on the click alone.
void sendPress(GameObject& obj, EventTriggerType type, const PointerEventData& data) {
    for (EventTrigger* t : handlersOn<EventTrigger>(obj)) t->execute(type, data);
}

// Runs from the leaf to the root, an order setHovered relies on. A null leaf gives an empty chain.
std::vector<GameObject*> chainOf(GameObject* leaf) {
    std::vector<GameObject*> out;
    for (GameObject* o = leaf; o; o = o->parent()) out.push_back(o);
    return out;
}

// Walks the tree in drawing order and lets later hits overwrite earlier ones, so the graphic drawn
// last is what remains in hit.
struct RaycastWalk {
    glm::vec2 point;
    float scale;
    float screenHeight;
    Graphic* hit = nullptr;

    void visit(GameObject& obj, const Rect& parent, bool isRoot) {
        // Leaves out the whole subtree, not just this object.
        if (!obj.activeInHierarchy()) return;
        const Rect r = isRoot ? parent : RectTransform::rectOfIn(obj, parent);
        // Layout y runs down from the top, screen y up from the bottom. With scale 2 on a screen
        // 1440 high, a rect at y 10 with height 30 starts at 1440 - 40 * 2 = 1360 and is 60 high,
        // which leaves 20 pixels above it.
        const Rect screen{r.x * scale, screenHeight - (r.y + r.height) * scale, r.width * scale, r.height * scale};
        for (const auto& c : obj.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && !g->destroyed() && g->enabled() && g->raycastTarget() && screen.contains(point)) hit = g;
        }
        // Children are visited even if the point is outside this object's rect, since a child may
        // stick out of its parent.
        for (const auto& ch : obj.children()) visit(*ch, r, false);
    }
};

}  // namespace

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::current() { return UiSystem::current().eventSystem(); }

Graphic* EventSystem::raycast(glm::vec2 position) const {
    UiSystem& ui = UiSystem::current();
    Graphic* hit = nullptr;
    const float h = static_cast<float>(ui.screenHeight());
    // Relies on canvases() giving drawing order, lowest first.
    for (Canvas* canvas : ui.canvases()) {
        RaycastWalk walk{position, canvas->scaleFactor(), h};
        const glm::vec2 size = canvas->size();
        walk.visit(canvas->gameObject(), Rect{0.0f, 0.0f, size.x, size.y}, true);
        if (walk.hit) hit = walk.hit;  // later canvases draw on top
    }
    return hit;
}

EventSystem::Pointer* EventSystem::find(int pointerId) {
    for (auto& p : pointers_)
        if (p->id == pointerId) return p.get();
    return nullptr;
}

const EventSystem::Pointer* EventSystem::find(int pointerId) const {
    for (const auto& p : pointers_)
        if (p->id == pointerId) return p.get();
    return nullptr;
}

// Finds the pointer or adds it at first sight. Pointers are allocated one by one, so a reference
// stays valid when the list grows, but not after remove.
EventSystem::Pointer& EventSystem::obtain(int pointerId, glm::vec2 position) {
    if (Pointer* p = find(pointerId)) {
        p->position = position;
        return *p;
    }
    auto p = std::make_unique<Pointer>();
    p->id = pointerId;
    p->position = position;
    pointers_.push_back(std::move(p));
    return *pointers_.back();
}

void EventSystem::remove(int pointerId) {
    pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(), [&](const auto& p) { return p->id == pointerId; }),
                    pointers_.end());
}

GameObject* EventSystem::hoveredBy(int pointerId) const {
    const Pointer* p = find(pointerId);
    return p ? p->liveHovered() : nullptr;
}

namespace {
// The leaf counts as part of its own chain, so a pointer over a child is also over all of the
// child's ancestors.
bool chainHas(const GameObject* leaf, const GameObject& obj) {
    for (const GameObject* o = leaf; o; o = o->parent())
        if (o == &obj) return true;
    return false;
}
}  // namespace

bool EventSystem::isOver(const GameObject& obj) const {
    for (const auto& p : pointers_)
        if (chainHas(p->liveHovered(), obj)) return true;
    return false;
}

// One and the same pointer must do both: a second finger over the button does not make it look
// pressed when the first has slid off.
bool EventSystem::isPressedAndOver(const GameObject& obj) const {
    for (const auto& p : pointers_)
        if (p->livePressed() == &obj && chainHas(p->liveHovered(), obj)) return true;
    return false;
}

void EventSystem::hover(Pointer& p) { setHovered(p, raycast(p.position)); }

// Moves the pointer's hover to the hit graphic's object, or to nothing for null. Objects in both
// the old and the new chain get no event.
void EventSystem::setHovered(Pointer& p, Graphic* hit) {
    GameObject* next = hit ? &hit->gameObject() : nullptr;
    GameObject* prev = p.liveHovered();
    // No events are due, but the token is renewed, because the hit may be another graphic on the
    // same object. When both are null, this also clears an object that has expired.
    if (prev == next) {
        p.hovered = next;
        p.hoveredToken = hit ? hit->lifeToken() : std::weak_ptr<void>();
        return;
    }
    const std::vector<GameObject*> oldChain = chainOf(prev);
    const std::vector<GameObject*> newChain = chainOf(next);
    // The nearest common ancestor. Going from Panel/A to Panel/B it is Panel, so A gets an exit, B
    // gets an enter and Panel hears nothing.
    GameObject* shared = nullptr;
    for (GameObject* o : newChain)
        if (std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end()) {
            shared = o;
            break;
        }
    PointerEventData data = p.data();
    // Exit handlers can thus see where the pointer is going.
    data.hovered = next;
    for (GameObject* o : oldChain) {
        if (o == shared) break;
        sendExit(*o, data);
    }
    // Switched between the exits and the enters, so an enter handler that asks isOver already gets
    // the new state.
    p.hovered = next;
    p.hoveredToken = hit ? hit->lifeToken() : std::weak_ptr<void>();
    for (GameObject* o : newChain) {
        if (o == shared) break;
        sendEnter(*o, data);
    }
}

void EventSystem::pointerDown(int pointerId, glm::vec2 position) {
    Pointer& p = obtain(pointerId, position);
    // A touch often starts without a move before it, so hovering first gives the object its enter
    // event ahead of the press.
    hover(p);
    Component* handler = nullptr;
    GameObject* target = pressTargetFrom(p.liveHovered(), &handler);
    // Stored before the event goes out, so handlers see the button as pressed. If nothing takes
    // the press, null is stored and the release cannot click.
    p.pressed = target;
    p.pressedToken = handler ? handler->lifeToken() : std::weak_ptr<void>();
    if (target) sendPress(*target, EventTriggerType::PointerDown, p.data());
}

void EventSystem::pointerMove(int pointerId, glm::vec2 position) { hover(obtain(pointerId, position)); }

// Order matters: hover is brought up to date, then the release is sent, then the click. The click
// target is looked up after the release handlers ran, so an object they deactivate is not clicked.
void EventSystem::pointerUp(int pointerId, glm::vec2 position) {
    Pointer& p = obtain(pointerId, position);
    hover(p);
    if (GameObject* pressed = p.livePressed()) {
        const PointerEventData data = p.data();
        sendPress(*pressed, EventTriggerType::PointerUp, data);
        Component* handler = nullptr;
        // A click needs the pointer to come up over the object it went down on.
        if (pressTargetFrom(p.liveHovered(), &handler) == pressed) clickObject(*pressed);
    }
    p.pressed = nullptr;
    p.pressedToken.reset();
    // A lifted finger is over nothing, so its hover ends with exit events and its entry goes.
    // Other pointers go on hovering after a release.
    if (isTouch(pointerId)) {
        Pointer* again = find(pointerId);  // handlers may have reset the pointers
        if (again) setHovered(*again, nullptr);
        remove(pointerId);
    }
}

// Ends a pointer without a click: a pressed object still gets its release, so it is not left
// waiting, and the hovered chain gets its exits. An unknown id is ignored.
void EventSystem::pointerGone(int pointerId) {
    Pointer* p = find(pointerId);
    if (!p) return;
    if (GameObject* pressed = p->livePressed()) sendPress(*pressed, EventTriggerType::PointerUp, p->data());
    p->pressed = nullptr;
    setHovered(*p, nullptr);
    remove(pointerId);
}

// Raycasts again at the last known positions, so widgets that moved, appeared or vanished under a
// resting pointer get their events.
void EventSystem::refreshHover() {
    // By id, since a handler may add or drop pointers.
    std::vector<int> ids;
    for (const auto& p : pointers_) ids.push_back(p->id);
    for (int id : ids)
        if (Pointer* p = find(id)) hover(*p);
}

// Forgets hover and press without sending events. The pointers keep their ids and positions, so
// the next hover sends enter events anew and a release after the reset does not click.
void EventSystem::reset() {
    for (auto& p : pointers_) {
        p->hovered = nullptr;
        p->hoveredToken.reset();
        p->pressed = nullptr;
        p->pressedToken.reset();
    }
}

void EventSystem::sendEnter(GameObject& obj, const PointerEventData& data) {
    for (EventTrigger* t : handlersOn<EventTrigger>(obj)) t->execute(EventTriggerType::PointerEnter, data);
}

void EventSystem::sendExit(GameObject& obj, const PointerEventData& data) {
    for (EventTrigger* t : handlersOn<EventTrigger>(obj)) t->execute(EventTriggerType::PointerExit, data);
}

// The result says that the object takes clicks, not that a listener ran: a button that is not
// interactable still gives true, though its press does nothing.
bool EventSystem::clickObject(GameObject& obj) {
    if (!obj.activeInHierarchy()) return false;
    // Both lists and the result are settled before any listener runs, so what a listener changes
    // does not affect the answer.
    const auto buttons = handlersOn<Button>(obj);
    const auto triggers = handlersOn<EventTrigger>(obj);
    bool clickable = !buttons.empty();
    for (EventTrigger* t : triggers) clickable = clickable || t->has(EventTriggerType::PointerClick);
    PointerEventData data{PointerEventData::kByName, {}, &obj, &obj};
    for (Button* b : buttons) b->press();
    for (EventTrigger* t : triggers) t->execute(EventTriggerType::PointerClick, data);
    return clickable;
}

namespace {

// Has to agree with what clickObject counts as clickable, since findActive picks the target of
// click by this test.
bool isClickable(GameObject& obj) {
    if (!handlersOn<Button>(obj).empty()) return true;
    for (EventTrigger* t : handlersOn<EventTrigger>(obj))
        if (t->has(EventTriggerType::PointerClick)) return true;
    return false;
}

// The first active object named `name` below `parent`, nearer levels first.
GameObject* activeDescendant(GameObject& parent, std::string_view name) {
    // Searches level by level, so a direct child wins over a deeper object of the same name.
    // Inactive objects are left out with everything below them.
    std::vector<GameObject*> level{&parent};
    while (!level.empty()) {
        std::vector<GameObject*> next;
        for (GameObject* o : level)
            for (const auto& ch : o->children()) {
                if (ch->destroyed() || !ch->activeInHierarchy()) continue;
                if (ch->name() == name) return ch.get();
                next.push_back(ch.get());
            }
        level = std::move(next);
    }
    return nullptr;
}

// Resolves "A/B/C" from an active object named A through active children. A part that names no
// active direct child may name a deeper descendant, so a script can say "CrashMenu/RestartButton"
// without knowing the menu's inner groups.
GameObject* descend(GameObject& start, std::string_view rest) {
    GameObject* at = &start;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        GameObject* child = at->findChild(part);
        // An inactive direct child does not end the search; an active object of that name deeper
        // down can still match.
        at = child && child->activeInHierarchy() ? child : activeDescendant(*at, part);
        if (!at) return nullptr;
        // For "Row/Ok" the first pass finds Row and leaves "Ok", the second finds Ok and leaves
        // nothing. A part's match is final: if Ok is not below that Row, no other Row is tried
        // from this start.
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    return at;
}

}  // namespace

// Finds an active object by name or path across the loaded scenes. With wantClickable it passes
// over matches that take no clicks, so a label "Play" does not hide a button "Play" that comes
// later; without it, the first match is returned.
GameObject* EventSystem::findActive(std::string_view name, bool wantClickable) {
    const size_t slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
    GameObject* first = nullptr;
    GameObject* clickable = nullptr;
    for (Scene* scene : Engine::current().scenes().loadedScenes()) {
        scene->forEachObject([&](GameObject& o) {
            // Once a clickable target is found, the rest of the walk does nothing, so the earliest
            // one is kept.
            if (clickable || o.destroyed() || !o.activeInHierarchy() || o.name() != head) return;
            GameObject* target = descend(o, rest);
            if (!target) return;
            if (!first) first = target;
            if (wantClickable && isClickable(*target)) clickable = target;
        });
        if (clickable || (first && !wantClickable)) break;
    }
    return clickable ? clickable : (wantClickable ? nullptr : first);
}

bool EventSystem::click(std::string_view name) {
    GameObject* obj = findActive(name, true);
    return obj && clickObject(*obj);
}

// Sends the event to this one object, not to its ancestors as a real pointer would, and leaves
// isOver and the button's look unchanged.
bool EventSystem::pointerEnter(std::string_view name) {
    GameObject* obj = findActive(name, false);
    if (!obj) return false;
    sendEnter(*obj, PointerEventData{PointerEventData::kByName, {}, obj, nullptr});
    return true;
}

bool EventSystem::pointerExit(std::string_view name) {
    GameObject* obj = findActive(name, false);
    if (!obj) return false;
    sendExit(*obj, PointerEventData{PointerEventData::kByName, {}, nullptr, nullptr});
    return true;
}

}  // namespace engine
