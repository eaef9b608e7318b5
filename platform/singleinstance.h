#pragma once
// One running copy of the program per user: a lock named after the main
// window's title in the user's runtime folder. The lock goes with the
// process, also when it crashes.

#include <QLockFile>
#include <QString>
#include <memory>

namespace kv::platform {

class SingleInstance {
public:
    // `name` identifies the program ("KV - okrskový program"); `folder`
    // overrides the runtime folder (tests).
    explicit SingleInstance(const QString& name, const QString& folder = {});
    // True when this process now holds the lock; false when another running
    // copy holds it.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace kv::platform
