#pragma once

#include <QString>
#include <functional>

// Faults of the program itself (a procedure name that is not declared, a
// broken invariant): never a user's mistake, so the program goes on and
// only logs them, while the tests turn them into failures.
namespace platform {

void reportFault(const QString& what);
// Replaces the logging (the test main installs a failing handler) and
// gives back the handler it replaced; an empty function restores logging.
std::function<void(const QString&)> setFaultHandler(std::function<void(const QString&)> handler);

}  // namespace platform
