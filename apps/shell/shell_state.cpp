#include "shell/shell_state.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

#include "automation/dispatch.h"
#include "automation/text.h"

namespace kx::shell {

namespace {

constexpr std::string_view kDefaultNamePrefix = "AnalogIO";

// N for a name that is the default name AnalogION (in any case), else nothing.
std::optional<size_t> DefaultNumberOf(std::string_view name) {
  if (name.size() <= kDefaultNamePrefix.size() ||
      !EqualsNoCase(name.substr(0, kDefaultNamePrefix.size()), kDefaultNamePrefix)) {
    return std::nullopt;
  }
  const std::string_view digits = name.substr(kDefaultNamePrefix.size());
  if (digits[0] == '0') return std::nullopt;  // not how a number is written in a name
  size_t n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The rest of the name must be digits to its end: "AnalogIO12" gives 12, "AnalogIO12b" stops
  // before the b and gives nothing, as does a number too large for size_t.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

}  // namespace

void DefaultNumbers::take(std::string_view name) {
  const std::optional<size_t> n = DefaultNumberOf(name);
  if (!n) return;
  taken_.insert(*n);
  // Numbers from next_ up need no entry in freed_, because lowestFree() checks those against
  // taken_.
  if (*n < next_) freed_.erase(*n);
}

void DefaultNumbers::release(std::string_view name) {
  const std::optional<size_t> n = DefaultNumberOf(name);
  if (!n) return;
  taken_.erase(*n);
  if (*n < next_) freed_.insert(*n);
}

// With 1 and 3 taken, next_ moves from 1 to 2 and 2 is returned. Once 2 is taken as well, next_
// moves on to 4. Releasing 1 then puts it in freed_, as it is below 4, and the next call returns
// 1.
size_t DefaultNumbers::lowestFree() {
  if (!freed_.empty()) return *freed_.begin();
  while (taken_.count(next_)) ++next_;
  return next_;
}

ShellState::ShellState(std::ostream& output)
    : out(output), site(drivers, log, output), events_(std::make_shared<host::EventLogger>(log)) {}

ShellState::~ShellState() {
  // The pages were opened on references to the controls, so they go first. The loop then lets go
  // of the controls while their sites still exist.
  closePages();
  for (auto& c : controls_) c->control.reset();
}

void ShellState::report(const AutomationError& e) {
  out << "error " << e.number() << ": " << e.description() << "\n";
}

void ShellState::perform(const std::function<void()>& action) {
  const CallResult r = Guarded([&] {
    action();
    return Variant();
  });
  if (!r.ok()) report(*r.error);
}

void ShellState::input(std::function<void()> action) {
  // The action is wrapped in perform() so that its failure is printed when the queue runs it,
  // instead of escaping through the queue.
  site.input([this, action = std::move(action)] { perform(action); });
}

HostedControl& ShellState::current() {
  if (!current_) Raise(kNoObject, "No control is current: create or load one first");
  return *current_;
}

HostedControl* ShellState::find(std::string_view name) {
  const auto it = byName_.find(FoldCase(name));
  return it == byName_.end() ? nullptr : it->second;
}

HostedControl& ShellState::get(std::string_view name) {
  HostedControl* c = find(name);
  if (!c) Raise(err::SubscriptRange, "There is no control named " + std::string(name));
  return *c;
}

// The default name with the lowest number that no control's name uses.
std::string ShellState::nextDefaultName() {
  return std::string(kDefaultNamePrefix) + std::to_string(defaultNumbers_.lowestFree());
}

HostedControl& ShellState::create(const std::string& name, const PropertyBag* bag) {
  if (find(name)) Raise(err::DuplicateKey, "There is already a control named " + name);
  site.driver();
  // Retired sites are dropped only here, once their controls have gone.
  std::erase_if(retiredSites_, [](const auto& retired) { return retired.first.expired(); });
  auto hosted = std::make_unique<HostedControl>();
  hosted->name = name;
  hosted->site = std::make_unique<ControlSite>(site);
  hosted->control = AnalogIO::Create(*hosted->site);
  hosted->events = hosted->control->events().connect(events_);
  // A restore that fails leaves no half-loaded control behind.
  if (bag) hosted->control->ReadProperties(*bag);
  // Registration comes last: if a step above raises, `hosted` is still the sole owner and lets go
  // of the control before its site, as members are destroyed in reverse order.
  controls_.push_back(std::move(hosted));
  current_ = controls_.back().get();
  byName_.emplace(FoldCase(name), current_);
  defaultNumbers_.take(name);
  return *current_;
}

void ShellState::destroyCurrent() {
  HostedControl& c = current();
  if (std::any_of(pagesSelection_.begin(), pagesSelection_.end(),
                  [&](const std::string& n) { return EqualsNoCase(n, c.name); })) {
    closePages();
  }
  c.control->events().disconnect(c.events);
  current_ = nullptr;
  byName_.erase(FoldCase(c.name));
  defaultNumbers_.release(c.name);
  const auto it = std::find_if(controls_.begin(), controls_.end(),
                               [&](const auto& p) { return p.get() == &c; });
  // Taking ownership first keeps `c` valid while its slot is erased.
  std::unique_ptr<HostedControl> released = std::move(*it);
  controls_.erase(it);
  const std::weak_ptr<AnalogIO> control = released->control;
  released->control.reset();
  // If something else still holds the control, its site must outlive it and is retired; otherwise
  // the site goes with `released`.
  if (!control.expired()) retiredSites_.emplace_back(control, std::move(released->site));
}

void ShellState::openPages(std::vector<HostedControl*> selection) {
  closePages();
  std::vector<ObjectRef> objects;
  std::vector<std::string> names;
  for (HostedControl* c : selection) {
    objects.push_back(c->control);
    names.push_back(c->name);
  }
  pages_ = PropertyPages::Open(std::move(objects), site.locale());
  // The names are stored only after Open succeeds, so a failure leaves neither pages nor a
  // selection.
  pagesSelection_ = std::move(names);
}

PropertyPages& ShellState::pages() {
  if (!pages_) Raise(kNoObject, "No property pages are open: open them with pages first");
  return *pages_;
}

void ShellState::closePages() {
  pages_.reset();
  pagesSelection_.clear();
}

}  // namespace kx::shell
