#pragma once
// A private D-Bus with a mock UDisks2 service on it (python-dbusmock and the
// template udisks2_template.py beside this file), for testing the UDisks2
// drives without a real system bus or USB stick. The bus and the mock are
// child processes that end with this object.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace kv::test {

class MockUDisks {
public:
    MockUDisks();
    ~MockUDisks();
    MockUDisks(const MockUDisks&) = delete;
    MockUDisks& operator=(const MockUDisks&) = delete;

    // Why the mock cannot run here (a package missing); empty when it can.
    static QString unavailableReason();

    // Starts the private bus; false (with a warning) when it does not come up.
    bool startBus();
    // The bus's address, for QDBusConnection::connectToBus and for
    // DBUS_SYSTEM_BUS_ADDRESS.
    QString address() const { return m_address; }

    // (Re)starts the service with `machine` (drives and block devices, as the
    // template describes); false when it does not come up.
    bool load(const QJsonObject& machine);
    // Ends the service: the bus stays up without UDisks2.
    void stopService();

    // "<object> <method>" of every Unmount, PowerOff and Eject so far, in
    // order, object paths shortened to their last part ("sdb1 Unmount").
    QStringList calls() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_service;
    QString m_address;
    int m_loads = 0;
    QString m_logFile;
};

} // namespace kv::test
