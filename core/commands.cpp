/*
 * Keeps procedures and yes/no queries in two separate maps keyed by name, so one name can be in
 * both without clashing. Each lookup or change passes its name through checked() first, and
 * changes then notify the single listener.
 */
#include "core/commands.h"

#include "core/commandids.h"
#include "platform/faults.h"

namespace core {

namespace {

// A name that is not declared is a typo or a missing declaration.
const QString& checked(const QString& name) {
  if (!cmd::isDeclared(name))
    platform::reportFault(QStringLiteral("Undeclared command name: ") + name);
  return name;
}

}  // namespace

void Commands::set(const QString& name, Fn fn) {
  checked(name);
  if (!fn) {
    remove(name);
    return;
  }
  fns_[name] = std::move(fn);
  if (listener_) listener_();
}

void Commands::set(const QString& name, std::function<void()> fn) {
  // Tested before wrapping: the lambda below would make a non-empty Fn around an empty function,
  // so has() would answer true and run() would throw std::bad_function_call.
  if (!fn) {
    remove(name);
    return;
  }
  set(name, Fn([f = std::move(fn)](int) { f(); }));
}

void Commands::remove(const QString& name) {
  // The listener is called only if an entry was really erased.
  if (fns_.erase(checked(name)) && listener_) listener_();
}

bool Commands::has(const QString& name) const { return fns_.count(checked(name)) != 0; }

bool Commands::run(const QString& name, int arg) const {
  const auto it = fns_.find(checked(name));
  if (it == fns_.end()) return false;
  // A copy: the procedure may replace its own registration while it runs.
  const Fn fn = it->second;
  fn(arg);
  return true;
}

QStringList Commands::names() const {
  QStringList out;
  for (const auto& [k, v] : fns_) out << k;
  return out;
}

void Commands::setQuery(const QString& name, std::function<bool()> fn) {
  checked(name);
  if (fn)
    queries_[name] = std::move(fn);
  else
    queries_.erase(name);
  if (listener_) listener_();
}

bool Commands::hasQuery(const QString& name) const { return queries_.count(checked(name)) != 0; }

bool Commands::ask(const QString& name, bool fallback) const {
  const auto it = queries_.find(checked(name));
  if (it == queries_.end()) return fallback;
  // Copied for the same reason as in run().
  const auto fn = it->second;
  return fn();
}

Commands& commands() {
  static Commands c;
  return c;
}

}  // namespace core
