#include "toolkit/form.h"

#include <algorithm>

#include "automation/error.h"
#include "automation/text.h"

namespace kx::tk {

namespace {

// The element and its containers, outermost first.
std::vector<const Element*> Lineage(const Element& e) {
  std::vector<const Element*> chain;
  for (const Element* x = &e; x != nullptr; x = x->container()) chain.push_back(x);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

}  // namespace

Form::Form(std::string name, std::string caption, int32_t width, int32_t height)
    : name_(std::move(name)), caption_(std::move(caption)), width_(width), height_(height) {}

Element& Form::add(std::string name, ElementKind kind, Element* container) {
  if (find(name) != nullptr) {
    Raise(err::InvalidCall, "The form " + name_ + " already has an element named " + name);
  }
  if (container != nullptr &&
      (&container->form() != this || container->kind() != ElementKind::Frame)) {
    Raise(err::InvalidCall, "An element of " + name_ + " can only be placed in one of its frames");
  }
  owned_.push_back(std::make_unique<Element>(*this, std::move(name), kind, container));
  stacking_.push_back(owned_.back().get());
  return *owned_.back();
}

Element* Form::find(std::string_view name) const {
  for (Element* e : stacking_) {
    if (EqualsNoCase(e->name(), name)) return e;
  }
  return nullptr;
}

Element& Form::get(std::string_view name) const {
  Element* e = find(name);
  if (e == nullptr) Raise(err::SubscriptRange);
  return *e;
}

void Form::bringToFront(Element& e) {
  auto it = std::find(stacking_.begin(), stacking_.end(), &e);
  if (it == stacking_.end()) return;
  stacking_.erase(it);
  stacking_.push_back(&e);
}

// Elements inside a frame lie over the frame; otherwise the two are compared through
// their outermost containers that are siblings.
bool Form::isInFront(const Element& a, const Element& b) const {
  const auto la = Lineage(a);
  const auto lb = Lineage(b);
  size_t i = 0;
  while (i < la.size() && i < lb.size() && la[i] == lb[i]) ++i;
  if (i == la.size()) return false;  // a is b, or contains it
  if (i == lb.size()) return true;   // b contains a
  const auto ia = std::find(stacking_.begin(), stacking_.end(), la[i]);
  const auto ib = std::find(stacking_.begin(), stacking_.end(), lb[i]);
  return ia > ib;
}

Rect Form::absoluteRect(const Element& e) const {
  Rect r = e.rect();
  for (const Element* c = e.container(); c != nullptr; c = c->container()) {
    r.left += c->rect().left;
    r.top += c->rect().top;
  }
  return r;
}

Element* Form::hitTest(int32_t x, int32_t y) const { return hitIn(nullptr, x, y, 0, 0); }

// Searches the elements placed directly in container, front-most first; (ox, oy) is the
// container's position on the form. A frame's elements are clipped to the frame.
Element* Form::hitIn(const Element* container, int32_t x, int32_t y, int32_t ox, int32_t oy) const {
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    Element* e = *it;
    if (e->container() != container || !e->visible()) continue;
    Rect r = e->rect();
    r.left += ox;
    r.top += oy;
    if (!r.contains(x, y)) continue;
    if (e->kind() == ElementKind::Frame) {
      if (Element* inner = hitIn(e, x, y, r.left, r.top)) return inner;
    }
    return e;
  }
  return nullptr;
}

std::vector<Element*> Form::tabOrder() const {
  std::vector<Element*> order;
  for (Element* e : stacking_) {
    if (e->focusable() && e->usable()) order.push_back(e);
  }
  std::stable_sort(order.begin(), order.end(), [](const Element* a, const Element* b) {
    return a->tabIndex() < b->tabIndex();
  });
  return order;
}

// A Validate handler may itself move the focus (to a button, say); that nested move
// must not validate the box a second time, and no Validate keeps the focus in its box.
bool Form::setFocus(Element& e) {
  if (&e.form() != this || !e.focusable() || !e.usable()) return false;
  if (focused_ == &e) return true;
  if (focused_ != nullptr && focused_->kind() == ElementKind::TextBox && !validating_) {
    validating_ = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{validating_};
    Fire(focused_->onValidate);
  }
  // The handler may have hidden or disabled the element that was to take the focus.
  if (!e.usable()) return false;
  focused_ = &e;
  return true;
}

}  // namespace kx::tk
